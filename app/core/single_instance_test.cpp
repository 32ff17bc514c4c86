/*
 * Checks how one running instance keeps later launches out: a lock file decides who may run, and a
 * Unix socket carries a later launch's request to the holder. The tests use real files and sockets
 * in temporary folders, with a ManualScheduler in place of the main loop. Running plays the first
 * instance and starts later ones on a second thread while it serves its queue. The time-out cases
 * take the lock themselves and run claim() on virtual time, so five seconds pass without real
 * waiting.
 */
#include "app/core/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "app/core/launch_request_listener.h"
#include "platform/fake/manual_scheduler.h"
#include "shared/relay/socket_io.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// Builds Paths from a made-up environment: HOME, XDG_RUNTIME_DIR when one is given, and nothing
// else. Answering nullopt for every other name keeps the variables of the machine running the
// tests out of the result.
Paths pathsWith(const test::TempDir& home, std::optional<std::string> runtime) {
  return Paths::fromEnvironment([&](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home.path();
    if (name == "XDG_RUNTIME_DIR") return runtime;
    return std::nullopt;
  });
}

TEST(SingleInstance, TheFolderIsTheRuntimeFolderElseTheConfigurationFolder) {
  test::TempDir home;
  std::string runtime = home.mkdir("run");
  ::chmod(runtime.c_str(), 0755);
  // The folder was set to 0755 above, so the 0700 found below shows that folder() itself tightens
  // the runtime folder it accepts.
  EXPECT_EQ(SingleInstance::folder(pathsWith(home, runtime)), runtime);
  struct stat info {};
  ASSERT_EQ(::stat(runtime.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  auto fallback = SingleInstance::folder(pathsWith(home, std::nullopt));
  EXPECT_EQ(fallback, home / ".config/wrenfold");
  // A runtime folder we cannot use (a file) falls back too.
  std::string notAFolder = home.write("file", "");
  EXPECT_EQ(SingleInstance::folder(pathsWith(home, notAFolder)), home / ".config/wrenfold");
}

TEST(InstanceLock, OneHolderAtATimeAndALeftoverFileNeverBlocks) {
  test::TempDir dir;
  const std::string path = dir / "app.lock";
  // A lock file left behind by an instance that died.
  dir.write("app.lock", "");
  // The result has two layers: a failed expected means the lock could not be tried at all, an
  // empty optional inside a good one means somebody else holds it.
  auto first = InstanceLock::tryTake(path);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->has_value());
  // The second attempt comes from the same process and is still refused. The other tests depend on
  // that, since they play both instances in one process.
  auto second = InstanceLock::tryTake(path);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->has_value());
  // Emptying the optional destroys the holder, which has to free the lock for the third attempt.
  first->reset();
  auto third = InstanceLock::tryTake(path);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->has_value());
}

TEST(InstanceLock, AFolderWeCannotWriteIsAnError) {
  // Nothing can be created under /proc, not even by root, so this fails for whichever user runs
  // the tests.
  auto taken = InstanceLock::tryTake("/proc/wrenfold-no-such-folder/app.lock");
  EXPECT_FALSE(taken);
}

// The first instance, with its parts in an order that matters: folder is initialised from dir, and
// listener comes last so that it is destroyed first, while the scheduler, the received list and
// the lock still exist. The receiver set in start() captures this, so the object must stay where
// it is.
struct Running {
  test::TempDir dir;
  // Where the lock and the channel are.
  std::string folder = dir.path();
  ManualScheduler scheduler;
  std::vector<LaunchRequest> received;
  std::optional<InstanceLock> lock;
  std::unique_ptr<LaunchRequestListener> listener;

  void start(bool withReceiver = true) {
    // Nobody holds the lock yet, so the empty request is not handed to anyone and claim() returns
    // the lock itself.
    auto claimed = SingleInstance::claim(folder, {}, {});
    ASSERT_TRUE(claimed);
    ASSERT_TRUE(claimed->has_value());
    // The first star opens the expected, the second the optional. Moving the lock into the member
    // keeps it held after start() returns.
    lock = std::move(**claimed);
    listener = std::make_unique<LaunchRequestListener>(SingleInstance::socketFile(folder), scheduler);
    ASSERT_TRUE(listener->start());
    if (withReceiver) listener->setReceiver([this](const LaunchRequest& r) { received.push_back(r); });
  }

  // A later launch on its own thread, while this one serves its main queue.
  std::expected<std::optional<InstanceLock>, SingleInstance::ClaimError> launchAgain(
      const LaunchRequest& request, SingleInstance::Options options = {}) {
    std::atomic<bool> done = false;
    // Written by the second thread before it sets done, and read here only after join().
    std::expected<std::optional<InstanceLock>, SingleInstance::ClaimError> result = std::optional<InstanceLock>();
    std::thread second([&] {
      result = SingleInstance::claim(folder, request, options);
      done = true;
    });
    // An EXPECT, so that a failure still reaches join(): destroying a thread that was not joined
    // would end the whole test process.
    EXPECT_TRUE(scheduler.pumpUntil([&] { return done.load(); }));
    second.join();
    return result;
  }
};

TEST(SingleInstance, ASecondLaunchHandsItsAddressToTheFirstAndEnds) {
  Running first;
  first.start();
  auto second = first.launchAgain(LaunchRequest{"wrenfold://notebook"});
  ASSERT_TRUE(second);
  // An empty optional tells the later launch that its request was handed over and that it must not
  // run.
  EXPECT_FALSE(second->has_value());
  // The request is in the list as soon as launchAgain() returns, with no further pumping.
  EXPECT_EQ(first.received, std::vector<LaunchRequest>{LaunchRequest{"wrenfold://notebook"}});

  // A launch without an address is still delivered, as an empty request, so the first instance
  // learns of it.
  auto third = first.launchAgain(LaunchRequest{});
  ASSERT_TRUE(third);
  EXPECT_FALSE(third->has_value());
  EXPECT_EQ(first.received.size(), 2u);
  EXPECT_EQ(first.received[1], LaunchRequest{});
}

// The channel's path may be longer than a socket address holds (a long home
// folder without a runtime folder): both ends reach it all the same.
TEST(SingleInstance, ALongChannelPathStillReachesTheFirst) {
  Running first;
  // The two names add 60 + 1 + 60 = 121 characters, more than the 108 bytes Linux has for a socket
  // path, however short the temporary folder's own path is.
  first.folder = first.dir.mkdir(std::string(60, 'h') + "/" + std::string(60, 'c'));
  // Makes sure the path really is too long, so the test cannot pass on the ordinary route.
  ASSERT_GT(SingleInstance::socketFile(first.folder).size(), socketPathLimit);
  first.start();
  auto second = first.launchAgain(LaunchRequest{"wrenfold://settings"});
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->has_value());
  EXPECT_EQ(first.received, std::vector<LaunchRequest>{LaunchRequest{"wrenfold://settings"}});
}

TEST(SingleInstance, RequestsBeforeTheApplicationIsReadyWaitForIt) {
  Running first;
  first.start(/*withReceiver=*/false);
  auto second = first.launchAgain(LaunchRequest{"wrenfold://settings"});
  ASSERT_TRUE(second);
  EXPECT_TRUE(first.received.empty());
  // Setting the receiver has to deliver the waiting request at once: the next line looks without
  // running the scheduler again.
  first.listener->setReceiver([&](const LaunchRequest& r) { first.received.push_back(r); });
  EXPECT_EQ(first.received, std::vector<LaunchRequest>{LaunchRequest{"wrenfold://settings"}});
}

// The launch channel's waits on virtual time: each poll() looks at the real
// sockets without waiting and, when nothing is ready, moves the clock on by
// the whole wait.
SingleInstance::Options onVirtualTime(ManualScheduler& scheduler) {
  SingleInstance::Options options;
  // Both functions keep a reference to the scheduler, so it must outlive the options.
  options.steadySeconds = [&scheduler] { return scheduler.steadySeconds(); };
  options.wait = [&scheduler](pollfd* fds, nfds_t count, double seconds) {
    const int ready = ::poll(fds, count, 0);
    // The clock moves only when poll() returns 0. A ready socket or an error (-1) is passed back
    // with the time unchanged.
    if (ready == 0) scheduler.advance(seconds);
    return ready;
  };
  return options;
}

// Makes a socket that listens but is never accepted from. The kernel still completes connections
// while the backlog has room, so a client connects and then hears nothing. The caller must keep
// the returned descriptor, since closing it would turn silence into a refusal.
UniqueFd listeningAt(const std::string& path, int backlog) {
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto address = makeSocketAddress(path);
  EXPECT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength), 0);
  EXPECT_EQ(::listen(listener.get(), backlog), 0);
  return listener;
}

// Whatever holds the running instance up, a later launch waits no longer
// than its time-out, then gives up with one line that says so.
TEST(SingleInstance, ALaterLaunchGivesUpAfterItsTimeOut) {
  struct Case {
    const char* name;
    // Sets up the channel; what it returns stays open for the case.
    std::function<std::vector<UniqueFd>(const std::string& socketPath)> hold;
  };
  const Case cases[] = {
      {"nobody listens", [](const std::string&) { return std::vector<UniqueFd>{}; }},
      {"the running instance is frozen: it never takes the connection nor answers",
       [](const std::string& path) {
         std::vector<UniqueFd> held;
         held.push_back(listeningAt(path, 16));
         return held;
       }},
      {"every place in the channel's backlog is taken by a connection that never finishes",
       [](const std::string& path) {
         std::vector<UniqueFd> held;
         held.push_back(listeningAt(path, 0));
         auto address = makeSocketAddress(path);
         // Non-blocking sockets make connect() fail at once when the backlog is full, where a
         // blocking one would hang the test. On Linux a backlog of 0 still admits a connection, so
         // the loop has to run until the first failure; 64 is only an upper bound.
         for (int i = 0; i < 64; ++i) {
           UniqueFd silent(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
           if (::connect(silent.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength) != 0) break;
           held.push_back(std::move(silent));
         }
         // The listener is the first entry, so more than one means that at least one silent
         // connection got in.
         EXPECT_GT(held.size(), 1u);
         return held;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // Taking the lock without starting a listener makes claim() see a running instance that does
    // not answer.
    auto running = InstanceLock::tryTake(SingleInstance::lockFile(dir.path()));
    ASSERT_TRUE(running && running->has_value());
    // Stays alive to the end of the round, which keeps the sockets open while claim() tries them.
    const auto held = c.hold(SingleInstance::socketFile(dir.path()));
    ManualScheduler scheduler;
    auto claimed = SingleInstance::claim(dir.path(), LaunchRequest{"wrenfold://settings"}, onVirtualTime(scheduler));
    ASSERT_FALSE(claimed);
    EXPECT_EQ(claimed.error().description(),
              "Wrenfold is already running but did not answer within 5 seconds; giving up.");
    EXPECT_GE(scheduler.steadySeconds(), 5.0);
    // The last wait may begin just short of the limit and still run its full length, so the clock
    // may pass 5 seconds by up to one retry interval.
    EXPECT_LE(scheduler.steadySeconds(), 5.0 + SingleInstance::Options{}.retryInterval);
  }
}

TEST(SingleInstance, ASocketLeftByADeadInstanceIsReplaced) {
  test::TempDir dir;
  const std::string path = SingleInstance::socketFile(dir.path());
  {
    // Bound, then closed without removing the file: nobody accepts.
    UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    auto address = makeSocketAddress(path);
    ASSERT_EQ(::bind(stale.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength), 0);
  }
  // The file exists but no socket is behind it, so the connection is refused and the request
  // counts as not taken.
  EXPECT_EQ(SingleInstance::handOver(path, {}, 1), SingleInstance::Handover::notTaken);
  ManualScheduler scheduler;
  LaunchRequestListener listener(path, scheduler);
  // A plain bind() fails when the path exists, so start() has to clear the dead socket's file
  // first.
  ASSERT_TRUE(listener.start());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Only the owner may connect; the mask drops the file-type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  listener.stop();
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST(SingleInstance, BytesThatAreNoRequestGetNoAnswer) {
  test::TempDir dir;
  ManualScheduler scheduler;
  std::vector<LaunchRequest> received;
  LaunchRequestListener listener(SingleInstance::socketFile(dir.path()), scheduler);
  ASSERT_TRUE(listener.start());
  listener.setReceiver([&](const LaunchRequest& r) { received.push_back(r); });

  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto address = makeSocketAddress(listener.socketPath());
  ASSERT_EQ(::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength), 0);
  ASSERT_TRUE(writeAll(socket.get(), "not a request"));
  ::shutdown(socket.get(), SHUT_WR);
  // Reads until the listener closes its end; an empty result means it closed without answering.
  // The scheduler has not run yet, so this must not depend on queued work.
  EXPECT_EQ(readToEnd(socket.get(), 64), "");
  // Runs whatever was queued, so that a request passed on by mistake would show up in the list.
  scheduler.runUntilIdle();
  EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace wf
