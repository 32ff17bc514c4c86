/*
 * Sends frames through a connected socket pair and checks what the reader makes of them, first
 * whole frames from the writer, then hand-made bytes that break off or break the limits. Closing
 * the writing end gives the reader its end of stream, so the tests do that before they expect a
 * clean end or a cut frame.
 */
#include "app/dictation/recognizer_frame.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/files.h"

namespace wf {
namespace {

struct Pair {
  UniqueFd a, b;
  Pair() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    a.reset(fds[0]);
    b.reset(fds[1]);
  }
};

// Packs the two integers by hand, so a test can claim any kind and length whatever bytes follow.
// They are copied in the host's byte order, which matches the stream's on a little-endian machine.
std::string header(std::uint32_t kind, std::uint32_t length) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &kind, 4);
  std::memcpy(bytes.data() + 4, &length, 4);
  return bytes;
}

TEST(RecognizerFrameTest, FramesAndSamplesGoThroughWhole) {
  Pair pair;
  const std::vector<float> samples = {0.5f, -1.0f, 0.25f};
  ASSERT_TRUE(writeRecognizerFrame(pair.a.get(), RecognizerFrame::Kind::samples, encodeSamples(samples)));
  ASSERT_TRUE(writeRecognizerFrame(pair.a.get(), RecognizerFrame::Kind::text, "ça va"));
  auto first = readRecognizerFrame(pair.b.get());
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->kind, RecognizerFrame::Kind::samples);
  EXPECT_EQ(decodeSamples((*first)->payload), samples);
  EXPECT_EQ(readRecognizerFrame(pair.b.get()), (RecognizerFrame{RecognizerFrame::Kind::text, "ça va"}));
  // Both frames have been read by now, so the stream ends on a frame boundary and gives none
  // instead of EPIPE.
  pair.a.reset();
  EXPECT_EQ(readRecognizerFrame(pair.b.get()), std::nullopt);
}

TEST(RecognizerFrameTest, NoSamplesEncodeToAnEmptyPayload) {
  EXPECT_EQ(encodeSamples({}), "");
  EXPECT_TRUE(decodeSamples("").empty());
}

TEST(RecognizerFrameTest, DamagedStreams) {
  struct Case {
    const char* name;
    std::string bytes;
    int error;
  };
  // The first case stops after 5 of the 8 header bytes, the second after 2 of the 3 promised
  // payload bytes. The last sends no payload, so EPROTO has to come from the length alone; a
  // reader that went on to the payload would meet the end of the stream.
  const Case cases[] = {
      {"cut inside the header", header(4, 3).substr(0, 5), EPIPE},
      {"cut inside the payload", header(4, 3) + "ab", EPIPE},
      {"an unknown kind", header(9, 0), EPROTO},
      {"a payload over the limit", header(1, RecognizerFrame::payloadLimit + 1), EPROTO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair;
    ASSERT_EQ(::write(pair.a.get(), c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
    pair.a.reset();
    EXPECT_EQ(readRecognizerFrame(pair.b.get()), std::unexpected(SystemError{c.error}));
  }
}

TEST(RecognizerFrameTest, WritingToAPeerThatIsGoneFailsWithoutASignal) {
  Pair pair;
  pair.b.reset();
  EXPECT_EQ(writeRecognizerFrame(pair.a.get(), RecognizerFrame::Kind::text, "x"),
            std::unexpected(SystemError{EPIPE}));
}

}  // namespace
}  // namespace wf
