#include "platform/base/regex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/work_meter.h"

namespace wf {
namespace {

TEST(RegexTest, CapturesInNonAsciiTextAsBytesAndText) {
  Regex words(R"((\p{L}+)-(\d+))");
  const std::string text = "Gr\u00FC\u00DFe-42 und \u00D1and\u00FA-7 \U0001F600-1";
  auto matches = words.allMatches(text);
  ASSERT_EQ(matches.size(), 2u);

  EXPECT_EQ(matches[0].text(), "Gr\u00FC\u00DFe-42");
  EXPECT_EQ(matches[0].range(), (ByteRange{0, 10}));
  EXPECT_EQ(matches[0].group(1), "Gr\u00FC\u00DFe");
  EXPECT_EQ(matches[0].groups[2]->range, (ByteRange{8, 10}));

  EXPECT_EQ(matches[1].group(1), "\u00D1and\u00FA");
  EXPECT_EQ(matches[1].group(2), "7");
  EXPECT_EQ(matches[1].range().begin, text.find("\u00D1"));
  EXPECT_EQ(text.substr(matches[1].range().begin, matches[1].range().size()), matches[1].text());
  EXPECT_EQ(matches[1].group(3), std::nullopt);  // no such group
}

TEST(RegexTest, GroupThatDidNotTakePartIsNone) {
  Regex token(R"(\{\{\s*([a-zA-Z_][a-zA-Z0-9_]*)(?::([^}]+))?\s*\}\})");
  EXPECT_EQ(token.captureGroupCount(), 2u);
  auto matches = token.allMatches("{{ title }} \u2014 {{start:HH:mm}}");
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].group(1), "title");
  EXPECT_EQ(matches[0].group(2), std::nullopt);
  EXPECT_EQ(matches[1].group(1), "start");
  EXPECT_EQ(matches[1].group(2), "HH:mm");
}

TEST(RegexTest, OptionsAndAnchors) {
  struct Case {
    const char* name;
    const char* pattern;
    Regex::Options options;
    const char* text;
    bool found;
  };
  const Case cases[] = {
      {"case-sensitive by default", "https://meet\\.google\\.com/[a-z-]+", {}, "HTTPS://MEET.GOOGLE.COM/ABC-DEF", false},
      {"case-insensitive", "https://meet\\.google\\.com/[a-z-]+", {.caseInsensitive = true},
       "see HTTPS://MEET.GOOGLE.COM/ABC-DEF", true},
      {"case folding beyond ASCII", "stra\u00DFe", {.caseInsensitive = true}, "STRASSE", true},
      {"^ is the text start", "^b", {}, "a\nb", false},
      {"^ at lines with multiline", "^b", {.multiline = true}, "a\nb", true},
      {". stops at line breaks", "a.b", {}, "a\nb", false},
      {". crosses with dotAll", "a.b", {.dotMatchesLineSeparators = true}, "a\nb", true},
      {"\\s is Unicode-aware", "a\\sb", {}, "a\u3000b", true},
      {"lookbehind at the start", "(?<=\\s|^)_(.+?)_(?=\\s|$|[.,!?;:])", {}, "_it_.", true},
      {"lookbehind inside a word", "(?<=\\s|^)_(.+?)_(?=\\s|$|[.,!?;:])", {}, "snake_case_name", false},
  };
  for (const auto& c : cases) {
    auto regex = Regex::compile(c.pattern, c.options);
    ASSERT_TRUE(regex.has_value()) << c.name;
    EXPECT_EQ(regex->hasMatch(c.text), c.found) << c.name;
  }
}

TEST(RegexTest, WholeTextMatchVersusSearch) {
  Regex requestId("[A-Za-z0-9_-]{16,80}");
  struct Case {
    std::string text;
    bool whole;
  };
  const Case cases[] = {
      {std::string(15, 'a'), false},
      {std::string(16, 'a'), true},
      {std::string(80, 'a'), true},
      {std::string(81, 'a'), false},
      {std::string(16, 'a') + ".", false},
  };
  for (const auto& c : cases) EXPECT_EQ(requestId.matchesWhole(c.text), c.whole) << c.text.size();
  EXPECT_TRUE(requestId.hasMatch(std::string(81, 'a')));

  Regex name(R"((\d{8}T\d{6}Z)-([0-9a-f]{8})\.md)");
  EXPECT_TRUE(name.matchesWhole("20250314T093000Z-3fa94c2e.md"));
  EXPECT_FALSE(name.matchesWhole("20250314T093000Z-3fa94c2e.MD"));
  EXPECT_FALSE(name.matchesWhole("x20250314T093000Z-3fa94c2e.md"));
}

TEST(RegexTest, ReplacesWithGroupTemplates) {
  struct Case {
    const char* pattern;
    const char* templ;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"(\*\*(.+?)\*\*)", "<strong>$1</strong>", "**Gr\u00FC\u00DF** und **\U0001F600**",
       "<strong>Gr\u00FC\u00DF</strong> und <strong>\U0001F600</strong>"},
      {R"(\[([^\]]+)\]\(([^)]+)\))", "<$2|$1>", "[caf\u00E9](https://x.example/\u00E9)",
       "<https://x.example/\u00E9|caf\u00E9>"},
      {R"(\*\*(.+?)\*\*)", "\x01$1\x01", "a **b** c", "a \x01" "b\x01 c"},
      {"(a)|(b)", "[$1$2]", "ab", "[a][b]"},  // a group that did not take part is empty
      {"x", "\\$1", "x", "$1"},
      {"<[^>]+>", "", "<b>bold</b>", "bold"},
      {"z", "y", "no match here", "no match here"},
  };
  for (const auto& c : cases) EXPECT_EQ(Regex(c.pattern).replacingAll(c.text, c.templ), c.expected) << c.pattern;
  EXPECT_THROW(Regex("(a)").replacingAll("a", "$2"), std::invalid_argument);
}

TEST(RegexTest, InvalidPatternIsAnError) {
  auto compiled = Regex::compile("(unclosed");
  ASSERT_FALSE(compiled.has_value());
  EXPECT_EQ(compiled.error().pattern, "(unclosed");
  EXPECT_NE(compiled.error().description().find("(unclosed"), std::string::npos);
  EXPECT_THROW(Regex("[z-a]"), std::invalid_argument);
}

TEST(RegexTest, EnumeratesWithoutCopiesAndCanStop) {
  Regex digits(R"(\d+)");
  std::vector<std::string> seen;
  digits.forEachMatch("1 \u00E9 22 333 4444", [&](const RegexMatchView& match) {
    seen.emplace_back(match.text());
    return seen.size() < 3;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "22", "333"}));

  // Empty matches advance by one code point each.
  std::vector<ByteRange> ranges;
  Regex("x*").forEachMatch("\U0001F600a", [&](const RegexMatchView& match) { ranges.push_back(match.range()); });
  EXPECT_EQ(ranges, (std::vector<ByteRange>{{0, 0}, {4, 4}, {5, 5}}));

  EXPECT_EQ(digits.firstMatch("abc"), std::nullopt);
  EXPECT_EQ(digits.firstMatch("a 12 34")->text(), "12");
}

TEST(RegexTest, OnePatternServesSeveralThreads) {
  const Regex placeholder(R"(\{\{\s*(selection|clipboard|date)\s*\}\})");
  std::string body;
  for (int i = 0; i < 200; ++i) body += "\u00E9 {{ selection }} and {{date}} ";
  std::vector<std::size_t> counts(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < counts.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) counts[t] += placeholder.allMatches(body).size();
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t count : counts) EXPECT_EQ(count, 20u * 400u);
}

}  // namespace
}  // namespace wf

namespace wf {
namespace {

// Matchers are reused between calls on a thread; reuse must never leak one
// search's text or position into the next, nor outlive its pattern.
TEST(RegexTest, ReusedMatchersStartFreshEveryCall) {
  Regex digits("[0-9]+");
  EXPECT_EQ(digits.firstMatch("ab12cd")->groups[0]->text, "12");
  EXPECT_EQ(digits.firstMatch("7xy")->groups[0]->text, "7");
  EXPECT_FALSE(digits.hasMatch("none"));

  // The same pattern searched again from inside its own visitor.
  std::vector<std::string> seen;
  digits.forEachMatch("1 22 333", [&](const RegexMatchView& match) {
    seen.push_back(std::string(*match.group(0)));
    EXPECT_TRUE(digits.hasMatch("x9"));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "22", "333"}));

  // More patterns than the per-thread cache holds, each dropped after use.
  for (int i = 0; i < 100; ++i) {
    Regex one("a{" + std::to_string(i % 7 + 1) + "}");
    EXPECT_TRUE(one.hasMatch(std::string(8, 'a')));
  }
  EXPECT_EQ(digits.allMatches("4 5").size(), 2u);
}

TEST(RegexTest, MatchingReportsItsStepsToTheThreadsWorkMeter) {
  // Nested repeats backtrack through every way of splitting the run of
  // "a" before they give up: many of ICU's match steps. A short match
  // takes none.
  Regex nested("(a+)+b");
  const std::string text = std::string(16, 'a') + "c";
  WorkMeter outer;
  EXPECT_TRUE(Regex("b").hasMatch("ab"));
  EXPECT_EQ(outer.steps(), 0u);
  std::uint64_t inner = 0;
  {
    WorkMeter meter;
    EXPECT_FALSE(nested.hasMatch(text));
    inner = meter.steps();
  }
  EXPECT_GT(inner, 0u);
  EXPECT_EQ(outer.steps(), 0u);
  // Counting is back with the outer meter, for every way of matching.
  nested.replacingAll(text, "x");
  EXPECT_GT(outer.steps(), 0u);
  // Another thread's matching reaches no meter of this one.
  const std::uint64_t before = outer.steps();
  std::thread([&] { EXPECT_FALSE(nested.hasMatch(text)); }).join();
  EXPECT_EQ(outer.steps(), before);
}

// "\s+(.+)$" backtracks with the square of its text when the white space is
// followed by a line terminator that is not at the end: the meter sees that
// work as steps, and a linear search of the same text as almost none.
TEST(RegexTest, WorkMeterCountsStepsAndStopsASearchAtItsLimit) {
  Regex quadratic(R"(^-\s+(.+)$)");
  Regex linear(R"(^-\s+x)");
  const std::string line = "- " + std::string(2000, ' ') + "x\ry";
  {
    WorkMeter meter(1000);
    EXPECT_FALSE(quadratic.hasMatch(line));
    EXPECT_GT(meter.steps(), 100u);
    EXPECT_FALSE(meter.reachedLimit());
  }
  {
    WorkMeter meter(10);
    EXPECT_TRUE(linear.hasMatch(line));
    EXPECT_EQ(meter.steps(), 0u);
    // Stopped at the limit, the search finds nothing, however it would end.
    EXPECT_FALSE(quadratic.hasMatch(line));
    EXPECT_TRUE(meter.reachedLimit());
    EXPECT_EQ(meter.steps(), 10u);
    EXPECT_EQ(quadratic.replacingAll(line, "$1"), line);
    {
      // The newest meter counts; the outer one sees nothing of it.
      WorkMeter inner(1000);
      EXPECT_FALSE(quadratic.hasMatch(line));
      EXPECT_GT(inner.steps(), 100u);
    }
    EXPECT_EQ(meter.steps(), 10u);
  }
  // Without a meter nothing stops the search; a matcher that reported to a
  // meter before no longer does.
  EXPECT_TRUE(quadratic.hasMatch("- " + std::string(2000, ' ') + "x"));
}

}  // namespace
}  // namespace wf
