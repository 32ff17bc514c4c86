#include "platform/base/json_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace wf {
namespace {

// Every byte value at every place of a run long enough to be taken sixteen
// and eight bytes at a time and byte by byte: the run ends exactly there
// when that byte stops it, else it spans the whole text.
TEST(JsonPlainRun, EndsAtTheFirstByteThatStopsItWhereverItStands) {
  constexpr std::size_t length = 41;
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    const bool stops = byte < 0x20 || byte == '"' || byte == '\\' || byte >= 0x80;
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, 'a');
      text[at] = static_cast<char>(byte);
      SCOPED_TRACE(testing::Message() << "byte " << value << " at " << at);
      ASSERT_EQ(jsonPlainRun(text.data(), text.size()), stops ? at : length);
    }
  }
}

TEST(JsonShortEscapes, TheWriterEscapesWhatTheReaderUnescapes) {
  EXPECT_EQ(jsonEscapeLetter('\n'), 'n');
  EXPECT_EQ(jsonEscapeLetter('"'), '"');
  EXPECT_EQ(jsonEscapeLetter('/'), 0);
  EXPECT_EQ(jsonEscapeLetter('\x01'), 0);
  EXPECT_EQ(jsonUnescaped('/'), '/');
  EXPECT_EQ(jsonUnescaped('x'), 0);
  for (int value = 0; value < 0x80; ++value) {
    const char byte = static_cast<char>(value);
    if (const char letter = jsonEscapeLetter(byte)) {
      EXPECT_EQ(jsonUnescaped(letter), byte);
    }
  }
}

}  // namespace
}  // namespace wf
