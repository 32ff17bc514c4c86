/*
 * Holds the hand-written JSON string and number code to the JSON library's behaviour. Random texts
 * go through both writers and random literals through both readers, and the results must agree;
 * fixed tables then pin down the exact bytes without relying on the library. The random texts are
 * joined from pieces chosen so that neighbours can form, or break, a character or an escape.
 */
#include "platform/base/json_string.h"

#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

namespace wf {
namespace {

// The arguments ask for no indentation, for text beyond ASCII to stay as it is, and for invalid
// UTF-8 to become U+FFFD. With the library's default handler, dump would throw on such bytes.
std::string writerOutput(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Random texts over an alphabet that holds everything that needs care:
// quotes, backslashes, controls, DEL, a slash, multi-byte characters, and
// bytes that are not UTF-8 on their own, and runs of plain ASCII long enough
// to be taken in whole words.
std::string randomText(std::mt19937& random) {
  // Neighbours can combine: "\xc3" followed by "\xa9" is a valid é, while either alone is invalid.
  // The zero byte is built by count, since the literal "\0" would give an empty string.
  static const std::vector<std::string> pieces = {
      "a", "Z", " ", "\"", "\\", "/", "\n", "\r", "\t", "\b", "\f", std::string(1, '\0'), "\x01", "\x1f", "\x7f",
      "é", "€", "😀", "\u2028", "u", "0", "d8", "\xc3", "\xa9", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff",
      "plain words, no escapes "};
  std::string text;
  // Both bounds are inclusive, hence size() - 1; a length of 0 gives the empty text.
  std::uniform_int_distribution<std::size_t> length(0, 12), piece(0, pieces.size() - 1);
  for (std::size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
  return text;
}

TEST(JsonString, WritesExactlyWhatTheJsonWriterWrites) {
  std::mt19937 random(20250314);
  for (int i = 0; i < 100'000; ++i) {
    std::string text = randomText(random);
    ASSERT_EQ(jsonStringLiteral(text), writerOutput(text)) << testing::PrintToString(text);
  }
}

TEST(JsonString, EscapesWhatJsonRequiresAndNothingElse) {
  struct Case {
    const char* name;
    std::string text;
    std::string literal;
  };
  const Case cases[] = {
      {"empty", "", R"("")"},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other controls in lower-case hex", std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
      {"slash and DEL unescaped", "a/b\x7f", "\"a/b\x7f\""},
      {"text beyond ASCII as it is", "é😀", "\"é😀\""},
      {"invalid UTF-8 replaced", "a\xff", "\"a\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsonStringLiteral(c.text), c.literal);
  }
}

TEST(JsonString, AcceptsExactlyTheLiteralsTheJsonReaderAccepts) {
  std::mt19937 random(1741944600);
  static const std::vector<std::string> pieces = {
      "a", "\"", "\\", "\\\"", "\\\\", "\\/", "\\n", "\\b", "\\x", "\\u00e9", "\\u00E9", "\\u12", "\\ud83d\\ude00",
      "\\ud83d", "\\ude00", "\\ud83dx", "\\ud83d\\u0041", "\n", "\x1f", "\x7f", "é", "\xc3", "\xff", "\xed\xa0\x80"};
  std::uniform_int_distribution<std::size_t> length(0, 8), piece(0, pieces.size() - 1);
  for (int i = 0; i < 100'000; ++i) {
    std::string body;
    for (std::size_t n = length(random); n > 0; --n) body += pieces[piece(random)];
    std::string literal = "\"" + body + "\"";
    bool accepted = nlohmann::json::accept(literal);
    // For the body a"b the literal ends at 3 while the text is 5 long, so the two differ just as
    // the library refuses the text. No end at all also compares unequal to any size.
    auto end = endOfJsonString(literal, 0);
    // The reader accepts the whole text only when the literal ends at its end.
    ASSERT_EQ(accepted, end == literal.size()) << testing::PrintToString(literal);
  }
}

TEST(JsonString, WritesNumbersAsTheJsonWriterWritesDoubles) {
  // Some values sit where the notation changes: 1e-4 is written 0.0001 but 1e-5 as 1e-05.
  const double values[] = {0.0,    -0.0,  5.0,    763650000.25, 763650000.0, 0.1,     1e15,  1e16,
                           1e20,   1e-4,  1e-5,   -2.5,         5e-324,      1.7976931348623157e308,
                           1.0 / 3, 123456789.123456789};
  for (double value : values) {
    SCOPED_TRACE(value);
    // The leading "x" shows that the number is appended and what was there is kept.
    std::string out = "x";
    appendJsonNumber(out, value);
    EXPECT_EQ(out, "x" + nlohmann::json(value).dump());
  }
  std::string whole;
  appendJsonNumber(whole, 5.0);
  EXPECT_EQ(whole, "5.0");
}

TEST(JsonString, FindsTheEndOfALiteralInsideADocument) {
  std::string document = R"({"text":"a\"b","isError":false})";
  // The opening quote is at 8 and the escaped quote at 11 does not end the literal; the closing
  // one is at 13, so the answer is 14. The rest of the document is not looked at.
  EXPECT_EQ(endOfJsonString(document, 8), std::optional<std::size_t>(14));
  EXPECT_EQ(endOfJsonString(document, 0), std::nullopt);
  EXPECT_EQ(endOfJsonString(R"("unclosed)", 0), std::nullopt);
  EXPECT_EQ(endOfJsonString(R"("cut \)", 0), std::nullopt);
}

}  // namespace
}  // namespace wf
