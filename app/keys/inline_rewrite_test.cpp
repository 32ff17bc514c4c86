#include "app/keys/inline_rewrite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "app/keys/markdown_converter.h"
#include "app/keys/markdown_reference.h"
#include "app/keys/slack_markup.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {
namespace {

std::string repeated(std::string_view text, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += text;
  return out;
}

// Random short lines over the marks the passes look at, with letters,
// spaces and the characters that end or bound an emphasis.
std::string randomLine(std::mt19937& random, std::string_view alphabet) {
  std::uniform_int_distribution<std::size_t> length(0, 24);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string line;
  for (std::size_t n = length(random); n > 0; --n) line += alphabet[pick(random)];
  return line;
}

TEST(InlineRewrite, EveryPassFindsWhatItsPatternFinds) {
  // The fixed seed makes a failure repeatable; the line shows which.
  constexpr std::uint32_t seed = 20240917;
  constexpr int lineCount = 100000;
  std::mt19937 random(seed);
  // For the HTML passes: one line, so no line feed, but a carriage return,
  // which "." does not cross either.
  const std::string inlineAlphabet = "_*[]()~`!ab .,\r";
  // For Slack's, a whole text: line feeds, headings and its own U+0001.
  const std::string slackAlphabet = std::string("_*[]()~`ab #\n") + '\x01';
  int failures = 0;
  for (int i = 0; i < lineCount && failures < 10; ++i) {
    std::string line = randomLine(random, inlineAlphabet);
    std::string html = convertInlineMarkdownToHTML(line);
    std::string expected = reference::convertInline(line);
    if (html != expected) {
      ADD_FAILURE() << "line " << i << " \"" << line << "\": " << html << " != " << expected;
      ++failures;
    }
    std::string text = randomLine(random, slackAlphabet);
    std::string slack = convertMarkdownToSlack(text);
    std::string expectedSlack = reference::convertSlack(text);
    if (slack != expectedSlack) {
      ADD_FAILURE() << "text " << i << " \"" << text << "\": " << slack << " != " << expectedSlack;
      ++failures;
    }
  }
}

TEST(InlineRewrite, WhiteSpaceAndLineEndsAreThePatternsOwn) {
  // The italic needs white space before it and "." stops at a line
  // terminator; both as ICU's "\s" and "." have them.
  const char32_t characters[] = {U'\t', U'\v', U'\f', U'\r', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                                 U'\u200B', U'\u2028', U'\u2029', U'\u202F', U'\u3000', U'\uFEFF', U'x'};
  for (char32_t c : characters) {
    std::string character;
    appendUtf8(character, c);
    SCOPED_TRACE(static_cast<std::uint32_t>(c));
    for (const std::string& line : {"a" + character + "_b_ c", "_a" + character + "b_ c", "*a" + character + "b*",
                                    "a _b_" + character, "**a" + character + "**"}) {
      EXPECT_EQ(convertInlineMarkdownToHTML(line), reference::convertInline(line)) << line;
      EXPECT_EQ(convertMarkdownToSlack(line), reference::convertSlack(line)) << line;
    }
  }
}

TEST(InlineRewrite, LongLinesOfUnclosedMarksComeBackAsTheyWere) {
  // Lines of openers without a closer made the patterns run to the end of
  // the line again for each opener: 64 KB of " _a" took 49 s, of "[a](b"
  // 15 s. None of these lines holds a match, so each comes back unchanged;
  // the time is measured by the benchmark.
  const char* units[] = {" _a", "[a](b", "![a](b", "[a", "~~a\r", "**a\r"};
  for (const char* unit : units) {
    SCOPED_TRACE(unit);
    std::string shortLine = repeated(unit, 32);
    EXPECT_EQ(reference::convertInline(shortLine), shortLine);
    EXPECT_EQ(convertInlineMarkdownToHTML(shortLine), shortLine);
    std::string longLine = repeated(unit, 64 * 1024);
    EXPECT_EQ(convertInlineMarkdownToHTML(longLine), longLine);
    EXPECT_EQ(convertMarkdownToSlack(longLine), longLine);
  }
}

TEST(InlineRewrite, ProtectedBytesGiveNoMarkButStayText) {
  InlineText text{"a *b* *c* d", std::string(11, '\0')};
  text.protectedBytes[2] = 1;  // the "*" before b
  InlineRewrite italic(InlineRewrite::Kind::delimited, "*", "<em>$1</em>");
  ASSERT_TRUE(italic.apply(text));
  EXPECT_EQ(text.text, "a *b<em> </em>c* d");
  // Protection moves with the text it belongs to.
  EXPECT_TRUE(text.isProtected(2));
  EXPECT_FALSE(text.isProtected(4));

  InlineText code{"x `a*b` y", {}};
  InlineRewrite span(InlineRewrite::Kind::codeSpan, "`", "<code>$1</code>", 1);
  ASSERT_TRUE(span.apply(code));
  EXPECT_EQ(code.text, "x <code>a*b</code> y");
  for (std::size_t i = 0; i < code.text.size(); ++i)
    EXPECT_EQ(code.isProtected(i), i >= 8 && i < 11) << i;
  EXPECT_FALSE(italic.apply(code));
}

}  // namespace
}  // namespace wf::MarkdownConverter
