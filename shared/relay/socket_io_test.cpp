/*
 * Checks the relay's Unix-socket helpers against real kernel sockets and files, from making an
 * address to writing and reading a whole message. The stream tests run over a connected pair, one
 * end driven by the helper under test and the other playing the peer. Where a payload may outgrow
 * the socket's buffer, a second thread serves the other end, because both ends block. End of
 * message is signalled by shutting down the writing side, which is what lets a read to the end
 * finish.
 */
#include "shared/relay/socket_io.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/files.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

struct SocketPair {
  UniqueFd near, far;
  SocketPair() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    near.reset(fds[0]);
    far.reset(fds[1]);
  }
};

TEST(SocketAddress, AcceptsUpTo103BytesAndAlwaysKeepsATerminator) {
  std::string path(103, 'p');
  path[0] = '/';
  auto address = makeSocketAddress(path);
  ASSERT_TRUE(address.has_value());
  EXPECT_EQ(address->sun_family, AF_UNIX);
  // Building the string from sun_path stops at the first NUL, so equality shows both that the
  // terminator is there and that no byte was cut.
  EXPECT_EQ(std::string(address->sun_path), path);
  EXPECT_EQ(makeSocketAddress(path + "p"), std::nullopt);
}

TEST(UnixSocketAddress, ReachesASocketFileAtAPathOfAnyLength) {
  struct Case {
    const char* name;
    std::size_t length;
    bool throughFolder;
  };
  const Case cases[] = {{"103 bytes", 103, false}, {"104 bytes", 104, true}, {"200 bytes", 200, true},
                        {"1000 bytes", 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string path = dir.pathOfLength(c.length, "s.sock");
    ASSERT_EQ(path.size(), c.length);

    auto listening = UnixSocketAddress::forPath(path);
    ASSERT_TRUE(listening.has_value()) << std::strerror(listening.error());
    // From 104 bytes on, the address goes through an open folder's descriptor, which must still be
    // open when bind or connect resolves the path.
    EXPECT_EQ(listening->addressPath().starts_with("/proc/self/fd/"), c.throughFolder);
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(listening->bind(listener.get()), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(listener.get(), 1), 0);
    // Looks the socket up by its original long path, to show that the short form led to the same
    // place.
    struct stat made {};
    ASSERT_EQ(::lstat(path.c_str(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));

    auto connecting = UnixSocketAddress::forPath(path);
    ASSERT_TRUE(connecting.has_value());
    UniqueFd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Succeeds without an accept, since the kernel queues the connection in the listener's
    // backlog; no second thread is needed.
    EXPECT_EQ(connecting->connect(client.get()), 0) << std::strerror(errno);
  }
}

TEST(UnixSocketAddress, FailsOnlyWhenNoAddressCanBeMade) {
  test::TempDir dir;
  std::string longFolder = dir.mkdir(std::string(120, 'd'));
  struct Case {
    const char* name;
    std::string path;
    int error;
  };
  // The first folder can be opened, but "/proc/self/fd/", one digit, a slash and the 100-byte name
  // already make 116 bytes. The other two fail earlier, when their folder is opened.
  const Case cases[] = {
      {"a name too long for any address", longFolder + "/" + std::string(100, 'n'), ENAMETOOLONG},
      {"a long path below a missing folder", longFolder + "/missing/mcp.sock", ENOENT},
      {"a long path through a file", dir.write(std::string(110, 'f'), "x") + "/mcp.sock", ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto address = UnixSocketAddress::forPath(c.path);
    ASSERT_FALSE(address.has_value());
    EXPECT_EQ(address.error(), c.error);
  }
}

TEST(SocketTimeouts, SplitSecondsIntoSecondsAndMicroseconds) {
  SocketPair pair;
  applySocketTimeouts(pair.near.get(), 2.5);
  for (int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
    timeval value{};
    socklen_t size = sizeof value;
    ASSERT_EQ(::getsockopt(pair.near.get(), SOL_SOCKET, option, &value, &size), 0);
    EXPECT_EQ(value.tv_sec, 2);
    EXPECT_EQ(value.tv_usec, 500000);
  }
}

TEST(WriteAll, WritesEverythingAPeerReads) {
  SocketPair pair;
  std::string payload(1 << 20, 'x');
  // Marks at a stride that is no power of two ('a', 'l', 'w', 'h' and so on) make lost or swapped
  // blocks show up in the comparison.
  for (std::size_t i = 0; i < payload.size(); i += 4093) payload[i] = static_cast<char>('a' + i % 26);
  std::optional<std::string> received;
  std::thread reader([&] { received = readToEnd(pair.far.get(), payload.size()); });
  // Not an ASSERT: returning early would destroy a joinable thread, which ends the process.
  EXPECT_TRUE(writeAll(pair.near.get(), payload));
  ::shutdown(pair.near.get(), SHUT_WR);
  reader.join();
  EXPECT_EQ(received, payload);
  // This end is already shut down, so sending data would fail; empty text still counts as written.
  EXPECT_TRUE(writeAll(pair.near.get(), ""));
}

TEST(WriteAll, APeerThatClosedGivesFalseWithoutASignal) {
  // SIGPIPE is not ignored in this test process: a signal would end it.
  SocketPair pair;
  pair.far.reset();
  EXPECT_FALSE(writeAll(pair.near.get(), "hello"));
}

TEST(WriteAll, WritesRegularFiles) {
  test::TempDir dir;
  UniqueFd file(::open((dir / "token").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  ASSERT_TRUE(file);
  // A regular file refuses send with ENOTSOCK, so writeAll has to manage descriptors that are not
  // sockets too.
  EXPECT_TRUE(writeAll(file.get(), "abc\n"));
  EXPECT_EQ(test::readFile(dir / "token"), "abc\n");
  UniqueFd readOnly(::open((dir / "token").c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(writeAll(readOnly.get(), "x"));
}

TEST(ReadToEnd, AcceptsExactlyTheCapAndNotOneByteMore) {
  // Larger than one 64 KiB read, so the cap is checked across reads.
  const std::size_t cap = 100'000;
  struct Case {
    const char* name;
    std::size_t size;
    bool accepted;
  };
  for (const Case& c : {Case{"empty", 0, true}, Case{"at the cap", cap, true}, Case{"one over", cap + 1, false}}) {
    SCOPED_TRACE(c.name);
    SocketPair pair;
    std::string payload(c.size, 'y');
    std::thread writer([&] {
      writeAll(pair.far.get(), payload);
      ::shutdown(pair.far.get(), SHUT_WR);
    });
    auto result = readToEnd(pair.near.get(), cap);
    writer.join();
    if (c.accepted) {
      EXPECT_EQ(result, payload);
    } else {
      // An answer of 100,001 bytes is refused whole, not cut to the first 100,000.
      EXPECT_EQ(result, std::nullopt);
    }
  }
}

TEST(ReadToEnd, HoldsAnAnswerTheSameWayHoweverTheKernelSplitIt) {
  // A loaded machine hands the same answer over in other pieces; what
  // reading it takes must not change with them.
  const std::string answer(1 << 20, 'a');
  struct Case {
    const char* name;
    std::vector<std::size_t> firstPieces;
  };
  const Case cases[] = {
      {"whole reads", {}},
      {"a byte first", {1}},
      {"uneven pieces", {1000, 5000, 17, 40'000}},
  };
  std::vector<std::size_t> capacities;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocketPair pair;
    std::size_t sent = 0;
    std::size_t piece = 0;
    // Each read finds exactly the next piece waiting.
    auto sendNextPiece = [&] {
      if (sent == answer.size()) {
        ::shutdown(pair.far.get(), SHUT_WR);
        return true;
      }
      // The uneven case sends 46,017 bytes in its four listed pieces, then full buffers. Writer
      // and reader share one thread here, so each piece must fit in the socket's buffer or
      // writeAll would block.
      const std::size_t size = piece < c.firstPieces.size() ? c.firstPieces[piece++] : socketReadBufferSize;
      const std::size_t length = std::min(size, answer.size() - sent);
      EXPECT_TRUE(writeAll(pair.far.get(), std::string_view(answer).substr(sent, length)));
      sent += length;
      return true;
    };
    auto result = readToEnd(pair.near.get(), answer.size(), sendNextPiece);
    ASSERT_EQ(result, answer);
    // Capacity stands for the memory the read took: growth that followed the piece sizes would
    // differ between cases.
    capacities.push_back(result->capacity());
  }
  EXPECT_EQ(std::count(capacities.begin(), capacities.end(), capacities.front()), std::ssize(capacities))
      << testing::PrintToString(capacities);
}

TEST(ReadToEnd, ASilentPeerEndsInTheReceiveTimeout) {
  SocketPair pair;
  applySocketTimeouts(pair.near.get(), 0.05);
  ASSERT_TRUE(writeAll(pair.far.get(), "partial"));
  // The far end stays open, so only the 50 ms timeout ends the read, and the seven bytes already
  // received are not returned.
  EXPECT_EQ(readToEnd(pair.near.get(), 1024), std::nullopt);
}

}  // namespace
}  // namespace wf
