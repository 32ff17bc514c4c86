#include "app/bridge/mcp_socket_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/diagnostics.h"
#include "platform/fake/manual_scheduler.h"
#include "shared/relay/socket_io.h"
#include "tests/support/file_checks.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::TempDir;

// A relay's side of one exchange: connect, send, optionally half-close,
// read to the end. None when the connection failed or was reset; the
// connect error lands in `connectError`.
std::optional<std::string> relayExchange(const std::string& path, const std::string& request, bool halfClose = true,
                                    int* connectError = nullptr) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return std::nullopt;
  applySocketTimeouts(fd.get(), 30);
  auto address = UnixSocketAddress::forPath(path);
  if (!address) {
    if (connectError) *connectError = address.error();
    return std::nullopt;
  }
  if (address->connect(fd.get()) != 0) {
    if (connectError) *connectError = errno;
    return std::nullopt;
  }
  // The server may hang up before taking everything; what it answers is
  // what counts.
  (void)writeAll(fd.get(), request);
  if (halfClose) ::shutdown(fd.get(), SHUT_WR);
  return readToEnd(fd.get(), 8 * 1024 * 1024);
}

int connectError(const std::string& path) {
  int error = 0;
  (void)relayExchange(path, "", true, &error);
  return error;
}

using test::modeOf;
using test::pathExists;

std::size_t openDescriptorCount() {
  std::size_t count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (::readdir(dir)) ++count;
    ::closedir(dir);
  }
  return count;
}

// Records every request the server hands over and answers "reply:" + it.
struct RecordingHandler {
  std::mutex mutex;
  std::vector<std::string> requests;
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};

  MCPSocketServer::Handler handler() {
    return [this](std::string request) {
      int now = ++running;
      int seen = mostAtOnce.load();
      while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
      }
      {
        std::lock_guard lock(mutex);
        requests.push_back(request);
      }
      --running;
      return "reply:" + request.substr(0, 16);
    };
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return requests.size();
  }
};

class MCPSocketServerTest : public ::testing::Test {
 protected:
  std::string container() const { return dir_ / "container"; }
  std::string socketPath() const { return container() + "/mcp.sock"; }

  // Options whose peer check also says that a connection was accepted, and
  // whose reads and writes never time out on their own.
  static MCPSocketServer::Options noticingAccept(std::atomic<bool>& accepted) {
    MCPSocketServer::Options options;
    options.ioTimeoutSeconds = 3600;
    options.peerUid = [&accepted](int fd) {
      accepted = true;
      accepted.notify_all();
      return MCPSocketServer::peerUidFromKernel(fd);
    };
    return options;
  }

  TempDir dir_;
  RecordingHandler handler_;
};

TEST_F(MCPSocketServerTest, AnswersARequestInAPrivateFolderAndLeavesNoSocketAfterStop) {
  MCPSocketServer server(socketPath(), handler_.handler());
  EXPECT_FALSE(pathExists(container())) << "the constructor touches no file";
  ASSERT_TRUE(server.start());

  EXPECT_EQ(modeOf(socketPath()), 0600);
  EXPECT_EQ(modeOf(container()), 0700);
  EXPECT_EQ(relayExchange(socketPath(), "hello"), "reply:hello");

  server.stop();
  EXPECT_FALSE(pathExists(socketPath()));
  EXPECT_EQ(connectError(socketPath()), ENOENT);
  server.stop();  // harmless when repeated
}

TEST_F(MCPSocketServerTest, TightensAnExistingContainerAndRefusesOneThatIsALink) {
  ::mkdir(container().c_str(), 0755);
  {
    MCPSocketServer server(socketPath(), handler_.handler());
    ASSERT_TRUE(server.start());
    EXPECT_EQ(modeOf(container()), 0700);
  }

  std::string elsewhere = dir_.mkdir("elsewhere");
  std::string linked = dir_ / "linked";
  ASSERT_EQ(::symlink(elsewhere.c_str(), linked.c_str()), 0);
  MCPSocketServer server(linked + "/mcp.sock", handler_.handler());
  auto started = server.start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), MCPSocketError::system(ELOOP));
  EXPECT_FALSE(pathExists(elsewhere + "/mcp.sock"));
}

TEST_F(MCPSocketServerTest, HandlesARequestOfExactlyTheLimitAndDropsOneByteMore) {
  struct Case {
    const char* name;
    std::size_t size;
    bool answered;
  };
  const Case cases[] = {
      {"exactly 1 MiB", MCPSocketServer::requestLimit, true},
      {"one byte more", MCPSocketServer::requestLimit + 1, false},
  };
  MCPSocketServer server(socketPath(), handler_.handler());
  ASSERT_TRUE(server.start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t before = handler_.count();
    std::string request(c.size, 'x');
    auto reply = relayExchange(socketPath(), request);
    if (c.answered) {
      EXPECT_EQ(reply, "reply:" + request.substr(0, 16));
      ASSERT_EQ(handler_.count(), before + 1);
      std::lock_guard lock(handler_.mutex);
      EXPECT_EQ(handler_.requests.back().size(), c.size);
    } else {
      EXPECT_EQ(reply.value_or(""), "");
      EXPECT_EQ(handler_.count(), before);
    }
  }
}

TEST_F(MCPSocketServerTest, AnEmptyRequestReachesTheHandler) {
  MCPSocketServer server(socketPath(), handler_.handler());
  ASSERT_TRUE(server.start());
  EXPECT_EQ(relayExchange(socketPath(), ""), "reply:");
  ASSERT_EQ(handler_.count(), 1u);
  EXPECT_EQ(handler_.requests[0], "");
}

TEST_F(MCPSocketServerTest, DropsAClientThatNeverHalfClosesAfterTheTimeOut) {
  MCPSocketServer::Options options;
  options.ioTimeoutSeconds = 0.2;
  MCPSocketServer server(socketPath(), handler_.handler(), options);
  ASSERT_TRUE(server.start());

  auto reply = relayExchange(socketPath(), "never finished", /*halfClose=*/false);
  EXPECT_EQ(reply.value_or(""), "");
  EXPECT_EQ(handler_.count(), 0u);
  // The server serves on afterwards.
  EXPECT_EQ(relayExchange(socketPath(), "next"), "reply:next");
}

// A connected client socket of our own, for clients that misbehave.
UniqueFd connectTo(const std::string& path) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto address = UnixSocketAddress::forPath(path);
  EXPECT_TRUE(address && address->connect(fd.get()) == 0) << std::strerror(errno);
  return fd;
}

// Whether the server has closed its end, waiting for that at most a
// generous while (the condition, not the time, is what is tested).
bool closedByServer(int fd) {
  pollfd watched{fd, POLLRDHUP, 0};
  for (int round = 0; round < 600; ++round) {
    if (::poll(&watched, 1, 100) > 0 && (watched.revents & (POLLRDHUP | POLLHUP)) != 0) return true;
  }
  return false;
}

// Slow and silent clients were served one after another, 10 seconds each
// per read: one byte every few seconds held the server for good, and four
// silent clients kept a good call waiting 40 seconds.
TEST_F(MCPSocketServerTest, ASlowOrSilentClientNeverDelaysAnother) {
  struct Case {
    const char* name;
    // Starts one misbehaving client.
    std::function<UniqueFd(const std::string& path)> start;
  };
  const Case cases[] = {
      {"silent", [](const std::string& path) { return connectTo(path); }},
      {"sending a little and never finishing",
       [](const std::string& path) {
         UniqueFd fd = connectTo(path);
         EXPECT_TRUE(writeAll(fd.get(), "{\"tok"));
         return fd;
       }},
      {"never reading its answer",
       [](const std::string& path) {
         UniqueFd fd = connectTo(path);
         EXPECT_TRUE(writeAll(fd.get(), "large"));
         ::shutdown(fd.get(), SHUT_WR);
         return fd;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MCPSocketServer::Options options;
    // Time stands still, so no deadline or time-out ever ends the slow ones.
    options.steadySeconds = [] { return 0.0; };
    MCPSocketServer server(socketPath(), [](std::string request) {
      return request == "large" ? std::string(8 << 20, 'x') : "reply:" + request;
    }, options);
    ASSERT_TRUE(server.start());
    std::vector<UniqueFd> slow;
    for (int i = 0; i < 4; ++i) slow.push_back(c.start(socketPath()));
    EXPECT_EQ(relayExchange(socketPath(), "good"), "reply:good");
    server.stop();
  }
}

// Each connection has one deadline from its accept; the time-out of a
// single read alone let a client that sends a byte now and then stay for
// ever.
TEST_F(MCPSocketServerTest, ClosesAConnectionAtItsDeadlineCountedFromAccept) {
  std::atomic<double> clock{0};
  std::atomic<bool> accepted{false};
  // Only the deadline can end the client: each byte comes within a read's time-out.
  MCPSocketServer::Options options = noticingAccept(accepted);
  options.steadySeconds = [&] { return clock.load(); };
  MCPSocketServer server(socketPath(), handler_.handler(), options);
  ASSERT_TRUE(server.start());

  UniqueFd trickling = connectTo(socketPath());
  accepted.wait(false);
  // A byte every 6 seconds, until the server lets go (or clearly never will).
  bool closed = false;
  for (int round = 0; round < 600 && !closed; ++round) {
    (void)::send(trickling.get(), "x", 1, MSG_NOSIGNAL);
    pollfd watched{trickling.get(), POLLRDHUP, 0};
    closed = ::poll(&watched, 1, 100) > 0;
    if (!closed) clock = clock + 6;
  }
  EXPECT_TRUE(closed);
  EXPECT_GE(clock.load(), 10.0);
  EXPECT_EQ(handler_.count(), 0u);
  EXPECT_EQ(relayExchange(socketPath(), "next"), "reply:next");
}

// Reading and writing count against the same deadline: a client that does
// not take its answer is closed too, and so is one that never speaks.
TEST_F(MCPSocketServerTest, ADeadlineAlsoEndsASilentClientAndOneThatDoesNotReadItsAnswer) {
  struct Case {
    const char* name;
    std::string request;
    bool halfClose;
  };
  const Case cases[] = {{"silent", "", false}, {"not reading its answer", "large", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MCPSocketServer::Options options;
    options.ioTimeoutSeconds = 3600;
    options.connectionDeadlineSeconds = 0.05;
    MCPSocketServer server(socketPath(), [](std::string request) {
      return request == "large" ? std::string(8 << 20, 'x') : "reply:" + request;
    }, options);
    ASSERT_TRUE(server.start());
    UniqueFd client = connectTo(socketPath());
    ASSERT_TRUE(writeAll(client.get(), c.request));
    if (c.halfClose) ::shutdown(client.get(), SHUT_WR);
    EXPECT_TRUE(closedByServer(client.get()));
    auto received = readToEnd(client.get(), 16 << 20);
    EXPECT_LT(received.value_or("").size(), std::size_t{8 << 20});
    server.stop();
  }
}

TEST_F(MCPSocketServerTest, ServesConnectionsOneAtATimeEachWithItsOwnReply) {
  MCPSocketServer server(socketPath(), handler_.handler());
  ASSERT_TRUE(server.start());

  constexpr int clientCount = 8;
  std::vector<std::optional<std::string>> replies(clientCount);
  std::vector<std::thread> clients;
  for (int i = 0; i < clientCount; ++i) {
    clients.emplace_back([&, i] { replies[i] = relayExchange(socketPath(), "client-" + std::to_string(i)); });
  }
  for (auto& client : clients) client.join();

  for (int i = 0; i < clientCount; ++i) EXPECT_EQ(replies[i], "reply:client-" + std::to_string(i));
  EXPECT_EQ(handler_.count(), static_cast<std::size_t>(clientCount));
  EXPECT_EQ(handler_.mostAtOnce.load(), 1);
}

TEST_F(MCPSocketServerTest, ReplacesAStaleSocketButNeverALiveOneOrAnotherFile) {
  ASSERT_TRUE(ensurePrivateFolder(container()));

  // A socket file left behind by a listener that died.
  {
    UniqueFd dead(::socket(AF_UNIX, SOCK_STREAM, 0));
    auto address = makeSocketAddress(socketPath());
    ASSERT_EQ(::bind(dead.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength), 0);
  }
  ASSERT_TRUE(pathExists(socketPath()));
  MCPSocketServer first(socketPath(), handler_.handler());
  ASSERT_TRUE(first.start());
  EXPECT_EQ(relayExchange(socketPath(), "first"), "reply:first");

  // A second server on the live socket refuses to start and takes nothing away.
  RecordingHandler secondHandler;
  MCPSocketServer second(socketPath(), secondHandler.handler());
  auto started = second.start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), MCPSocketError::system(EADDRINUSE));
  second.stop();
  EXPECT_EQ(relayExchange(socketPath(), "still"), "reply:still");
  EXPECT_EQ(secondHandler.count(), 0u);
  first.stop();

  // Any other kind of file is left alone and makes start fail.
  std::string regular = dir_.write("container/mcp.sock", "not a socket");
  MCPSocketServer third(socketPath(), handler_.handler());
  started = third.start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), MCPSocketError::system(EADDRINUSE));
  EXPECT_EQ(test::readFile(regular), "not a socket");
}

TEST_F(MCPSocketServerTest, StopRemovesTheFileEvenWhenTheServerNeverStarted) {
  std::string leftover = dir_.write("container/mcp.sock", "left over");
  MCPSocketServer server(socketPath(), handler_.handler());
  server.stop();
  EXPECT_FALSE(pathExists(leftover));
}

// A long home folder makes a long socket path: the file is bound and reached
// through its folder then. Only a name that fits no address is refused.
TEST_F(MCPSocketServerTest, ServesAtASocketPathOfAnyLengthWithoutLeakingADescriptor) {
  struct Case {
    const char* name;
    std::size_t length;
    std::string socketName;
    bool starts;
  };
  const Case cases[] = {
      {"103 bytes", 103, "mcp.sock", true},
      {"104 bytes", 104, "mcp.sock", true},
      {"300 bytes", 300, "mcp.sock", true},
      {"a name no address can hold", 300, std::string(100, 's'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir_.pathOfLength(c.length, c.socketName);
    ASSERT_EQ(path.size(), c.length);

    std::size_t descriptors = openDescriptorCount();
    MCPSocketServer server(path, handler_.handler());
    auto started = server.start();
    if (c.starts) {
      ASSERT_TRUE(started);
      EXPECT_EQ(modeOf(path), 0600u);
      EXPECT_EQ(relayExchange(path, "edge"), "reply:edge");
      server.stop();
      EXPECT_FALSE(pathExists(path));
    } else {
      ASSERT_FALSE(started);
      EXPECT_EQ(started.error(), MCPSocketError::pathTooLong());
      EXPECT_EQ(started.error().description(), "The socket path is too long.");
    }
    EXPECT_EQ(openDescriptorCount(), descriptors);
  }
}

TEST_F(MCPSocketServerTest, ClosesConnectionsOfOtherUsersUnread) {
  struct Case {
    const char* name;
    std::optional<uid_t> peer;
    bool answered;
  };
  const Case cases[] = {
      {"same user", ::geteuid(), true},
      {"another user", ::geteuid() + 1, false},
      {"credentials unavailable", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHandler handler;
    MCPSocketServer::Options options;
    options.peerUid = [&](int) { return c.peer; };
    MCPSocketServer server(socketPath(), handler.handler(), options);
    ASSERT_TRUE(server.start());
    auto reply = relayExchange(socketPath(), "who");
    if (c.answered) {
      EXPECT_EQ(reply, "reply:who");
    } else {
      EXPECT_EQ(reply.value_or(""), "");
      EXPECT_EQ(handler.count(), 0u);
    }
  }
}

TEST_F(MCPSocketServerTest, KernelCredentialsNameTheConnectingUser) {
  std::optional<uid_t> seen;
  MCPSocketServer::Options options;
  options.peerUid = [&](int fd) {
    seen = MCPSocketServer::peerUidFromKernel(fd);
    return seen;
  };
  MCPSocketServer server(socketPath(), handler_.handler(), options);
  ASSERT_TRUE(server.start());
  EXPECT_EQ(relayExchange(socketPath(), "me"), "reply:me");
  server.stop();
  EXPECT_EQ(seen, ::geteuid());
}

// With root, the real check runs across users: a server that switched to an
// unprivileged user in a child process refuses root, and answers its own user.
TEST_F(MCPSocketServerTest, AServerRunningAsAnotherUserRefusesRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "switching users needs root; the injected probe covers the rule";
  constexpr uid_t nobodyUID = 65534;
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0711), 0);
  std::string folder = dir_.mkdir("theirs");
  ASSERT_EQ(::chown(folder.c_str(), nobodyUID, nobodyUID), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  const std::string path = folder + "/mcp.sock";

  auto becomeNobody = [] {
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobodyUID) == 0 && ::setuid(nobodyUID) == 0;
  };

  int ready[2];
  int hold[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(hold, O_CLOEXEC), 0);
  pid_t serverChild = ::fork();
  ASSERT_GE(serverChild, 0);
  if (serverChild == 0) {
    ::close(ready[0]);
    ::close(hold[1]);
    char status = '0';
    if (becomeNobody()) {
      MCPSocketServer server(path, [](std::string request) { return "theirs:" + request; });
      if (server.start()) status = '1';
      (void)!::write(ready[1], &status, 1);
      char ignored;
      (void)!::read(hold[0], &ignored, 1);  // until the test closes its end
      server.stop();
    } else {
      (void)!::write(ready[1], &status, 1);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(hold[0]);
  char status = '0';
  ASSERT_EQ(::read(ready[0], &status, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(status, '1');

  EXPECT_EQ(relayExchange(path, "from root").value_or(""), "");

  pid_t ownUser = ::fork();
  ASSERT_GE(ownUser, 0);
  if (ownUser == 0) {
    bool answered = becomeNobody() && relayExchange(path, "from nobody") == "theirs:from nobody";
    ::_exit(answered ? 0 : 1);
  }
  int clientStatus = -1;
  ASSERT_EQ(::waitpid(ownUser, &clientStatus, 0), ownUser);
  EXPECT_TRUE(WIFEXITED(clientStatus) && WEXITSTATUS(clientStatus) == 0);

  ::close(hold[1]);
  int serverStatus = -1;
  ASSERT_EQ(::waitpid(serverChild, &serverStatus, 0), serverChild);
  EXPECT_TRUE(WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0);
  EXPECT_FALSE(pathExists(path));
}

TEST_F(MCPSocketServerTest, BacksOffWhenAcceptRunsOutOfDescriptorsOrMemory) {
  // Each accept and each pause, in the order the serving thread made them.
  std::mutex mutex;
  std::vector<std::string> events;
  auto record = [&](std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
    return events.size();
  };
  const int shortages[] = {EMFILE, ENFILE, ENOMEM};

  MCPSocketServer::Options options;
  options.acceptBackoff = std::chrono::milliseconds(40);
  options.backOff = [&](std::chrono::milliseconds pause) { record("pause " + std::to_string(pause.count()) + " ms"); };
  int attempts = 0;  // the serving thread's alone
  options.accept = [&](int listenFd) {
    if (attempts < static_cast<int>(std::size(shortages))) {
      record("accept fails: " + std::string(std::strerror(shortages[attempts])));
      errno = shortages[attempts++];
      return -1;
    }
    int fd = MCPSocketServer::acceptPending(listenFd);
    int error = errno;
    record(fd >= 0 ? "accept" : "accept finds nothing");
    errno = error;
    return fd;
  };
  MCPSocketServer server(socketPath(), handler_.handler(), options);
  ASSERT_TRUE(server.start());

  // The pending connection keeps the socket readable throughout.
  EXPECT_EQ(relayExchange(socketPath(), "patient"), "reply:patient");
  server.stop();

  const std::vector<std::string> expected = {
      "accept fails: Too many open files",
      "pause 40 ms",
      "accept fails: Too many open files in system",
      "pause 40 ms",
      "accept fails: Cannot allocate memory",
      "pause 40 ms",
      "accept",
  };
  std::lock_guard lock(mutex);
  ASSERT_GE(events.size(), expected.size());
  EXPECT_EQ(std::vector(events.begin(), events.begin() + expected.size()), expected);
  // Once the queue is empty the thread goes back to waiting, without a pause.
  for (std::size_t i = expected.size(); i < events.size(); ++i) EXPECT_EQ(events[i], "accept finds nothing");
}

TEST_F(MCPSocketServerTest, StopReleasesAHandlerBlockedInAMainQueueHop) {
  ManualScheduler mainQueue;
  std::atomic<bool> hopRan{true};
  std::atomic<bool> workRan{false};
  MCPSocketServer server(socketPath(), [&](std::string) {
    hopRan = mainQueue.sync([&] { workRan = true; });
    return std::string("too late");
  });
  ASSERT_TRUE(server.start());

  std::optional<std::string> reply;
  std::thread client([&] { reply = relayExchange(socketPath(), "waits for the main thread"); });
  ASSERT_TRUE(mainQueue.waitForWork());  // the hop is queued and the main thread never runs it

  server.stop();
  client.join();
  EXPECT_FALSE(hopRan);
  EXPECT_EQ(reply.value_or(""), "");
  EXPECT_FALSE(pathExists(socketPath()));

  mainQueue.runUntilIdle();
  EXPECT_FALSE(workRan) << "an abandoned hop never runs";
}

TEST_F(MCPSocketServerTest, StopWakesAReadThatWouldWaitForItsTimeOut) {
  std::atomic<bool> accepted{false};
  MCPSocketServer::Options options = noticingAccept(accepted);
  MCPSocketServer server(socketPath(), handler_.handler(), options);
  ASSERT_TRUE(server.start());

  std::optional<std::string> reply;
  std::thread client([&] { reply = relayExchange(socketPath(), "half a request", /*halfClose=*/false); });
  accepted.wait(false);

  server.stop();  // returns although the client neither writes nor closes
  client.join();
  EXPECT_EQ(reply.value_or(""), "");
  EXPECT_EQ(handler_.count(), 0u);
}

TEST_F(MCPSocketServerTest, AHandlerThatThrowsCostsOnlyItsOwnConnection) {
  DiagnosticCapture diagnostics;
  std::atomic<int> calls{0};
  MCPSocketServer server(socketPath(), [&](std::string request) -> std::string {
    if (++calls == 1) throw std::runtime_error("broken");
    return "reply:" + request;
  });
  ASSERT_TRUE(server.start());
  EXPECT_EQ(relayExchange(socketPath(), "first").value_or(""), "");
  EXPECT_EQ(relayExchange(socketPath(), "second"), "reply:second");
  EXPECT_EQ(diagnostics.lines(), std::vector<std::string>{"[Wrenfold] MCP request handler failed"});
}

}  // namespace
}  // namespace wf
