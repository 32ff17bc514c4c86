#include "app/keys/markdown_line_patterns.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/markdown_converter.h"
#include "app/keys/markdown_reference.h"
#include "app/keys/slack_markup.h"
#include "platform/base/regex.h"
#include "platform/base/work_meter.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {
namespace {

// The document of one paragraph holding `line` as it stands.
std::string paragraphDocument(std::string_view line) {
  constexpr std::string_view tail = "\n</body>\n</html>";
  std::string document = convertMarkdownToHTML("", false);
  document.insert(document.size() - tail.size(), "<p>" + std::string(line) + "\n</p>");
  return document;
}

// What each line test finds, beside what its pattern finds.
struct Findings {
  std::optional<HeadingLine> heading;
  std::optional<ByteRange> slackHeading;
  std::optional<TaskLine> task;
  std::optional<ByteRange> bullet;
  std::optional<ByteRange> numbered;
  friend bool operator==(const Findings&, const Findings&) = default;

  // The tests that matched, as "heading task bullet" and the like.
  std::string matched() const {
    std::string names;
    auto add = [&](bool found, std::string_view name) {
      if (!found) return;
      if (!names.empty()) names += ' ';
      names += name;
    };
    add(heading.has_value(), "heading");
    add(task.has_value(), "task");
    add(bullet.has_value(), "bullet");
    add(numbered.has_value(), "numbered");
    return names;
  }
};

std::ostream& operator<<(std::ostream& out, const ByteRange& range) {
  return out << '[' << range.begin << ", " << range.end << ')';
}

std::ostream& operator<<(std::ostream& out, const std::optional<ByteRange>& range) {
  if (!range) return out << "none";
  return out << *range;
}

std::ostream& operator<<(std::ostream& out, const Findings& findings) {
  out << "heading ";
  if (findings.heading) {
    out << findings.heading->marks << ' ' << findings.heading->text;
  } else {
    out << "none";
  }
  out << ", slack heading " << findings.slackHeading << ", task ";
  if (findings.task) {
    out << findings.task->box << ' ' << findings.task->text << " text from " << findings.task->afterWhiteSpace;
  } else {
    out << "none";
  }
  return out << ", bullet " << findings.bullet << ", numbered " << findings.numbered;
}

Findings byHand(std::string_view line) {
  auto heading = matchHeadingLine(line);
  return {heading, heading ? std::optional(heading->text) : std::nullopt, matchTaskLine(line), matchBulletLine(line),
          matchNumberedLine(line)};
}

Findings byPatterns(std::string_view line) {
  return {reference::headingLine(line), reference::slackHeadingText(line), reference::taskLine(line),
          reference::bulletText(line), reference::numberedText(line)};
}

struct LineCase {
  const char* name;
  std::string line;
  // The tests that match it.
  const char* matched;
};

TEST(MarkdownLinePatterns, FindWhatTheirPatternsFind) {
  const LineCase cases[] = {
      {"heading", "# Title", "heading"},
      {"heading of six marks", "###### six", "heading"},
      {"seven marks", "####### seven", ""},
      {"marks without white space", "#Title", ""},
      {"marks and one space", "# ", ""},
      {"marks and two spaces", "#  ", "heading"},
      {"heading after a tab", "#\tTitle", "heading"},
      {"heading after a no-break space", "#\u00A0Title", "heading"},
      {"heading after an ideographic space", "#\u3000Title", "heading"},
      {"a zero-width space is no white space", "#\u200BTitle", ""},
      {"a byte order mark is no white space", "#\uFEFFTitle", ""},
      {"an information separator is no white space", "#\x1FTitle", ""},
      {"heading ends in CR", "# Title\r", "heading"},
      {"heading ends in CR LF", "# Title\r\n", "heading"},
      {"heading ends in LF", "# Title\n", "heading"},
      {"heading ends in two CRs", "# Title\r\r", ""},
      {"CR inside the heading's text", "# Ti\rtle", ""},
      {"CR inside the white space", "# \r Title", "heading"},
      {"CR as the only white space", "#\rTitle", "heading"},
      {"marks and CR", "#\r", ""},
      {"marks, space and CR", "# \r", ""},
      {"marks, two spaces and CR", "#  \r", "heading"},
      {"white space up to a final line separator", "#  \u2028", "heading"},
      {"white space ending in a line separator", "# \u2028\u2028", ""},
      {"VT inside the text", "- a\vb", ""},
      {"FF inside the text", "- a\fb", ""},
      {"NEL inside the text", "- a\u0085b", ""},
      {"line separator inside the text", "- a\u2028b", ""},
      {"paragraph separator inside the text", "- a\u2029b", ""},
      {"VT at the end", "- a\v", "bullet"},
      {"NEL at the end", "- a\u0085", "bullet"},
      {"paragraph separator at the end", "- a\u2029", "bullet"},
      {"FF inside the white space", "- \f a", "bullet"},
      {"line separator inside the white space", "-\u2028 a", "bullet"},
      {"bullet", "- item", "bullet"},
      {"star bullet", "* item", "bullet"},
      {"plus bullet", "+ item", "bullet"},
      {"marker without white space", "-item", ""},
      {"marker and one space", "- ", ""},
      {"marker and two spaces", "-  ", "bullet"},
      {"open task", "- [ ] todo", "task bullet"},
      {"done task", "- [x] done", "task bullet"},
      {"done task, capital X", "* [X] Done", "task bullet"},
      {"task after tabs", "-\t\t[x]\ttext", "task bullet"},
      {"task, white space runs on", "+ [ ]  \t text  ", "task bullet"},
      {"box of another mark", "- [y] no", "bullet"},
      {"box without text", "- [ ]", "bullet"},
      {"box and one space", "- [ ] ", "bullet"},
      {"box and white space up to a final CR", "- [x]   \r", "task bullet"},
      {"box without white space before it", "-[ ] a", ""},
      {"terminator inside the task's text", "- [ ] a\rb", ""},
      {"numbered", "1. one", "numbered"},
      {"numbered ten", "10. ten", "numbered"},
      {"number without white space", "1.one", ""},
      {"number and dot", "1.", ""},
      {"number and two spaces", "1.  ", "numbered"},
      {"letter before the number", "a1. x", ""},
      {"Arabic-Indic digits", "\u0661\u0662. x", "numbered"},
      {"parenthesis after the number", "1) x", ""},
      {"terminator inside the number's text", "3. a\u2029b", ""},
      {"lone lead byte as text", "- \xC2", "bullet"},
      {"cut sequence as text", "- \xE2\x80", "bullet"},
      {"lone lead byte before a line separator", "- a\xF0\u2028b", ""},
      {"lone lead byte is no white space", "-\xC2 x", ""},
      {"over-long space is no white space", "-\xC0\xA0x", ""},
      {"lone lead byte in the white space's place", "#\xE2\x80", ""},
  };
  for (const auto& [name, line, matched] : cases) {
    SCOPED_TRACE(name);
    Findings found = byHand(line);
    EXPECT_EQ(found, byPatterns(line));
    EXPECT_EQ(found.matched(), matched);
  }
}

// The white-space set, the line terminators "." stops at and "\d" as ICU's
// patterns have them, over every scalar value.
TEST(MarkdownLinePatterns, CharacterSetsAreTheMatchersOwn) {
  std::string text;
  std::vector<char32_t> scalars;
  std::vector<std::size_t> starts;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    starts.push_back(text.size());
    scalars.push_back(c);
    appendUtf8(text, c);
  }
  auto positions = [&](const Regex& pattern) {
    std::vector<std::size_t> found;
    pattern.forEachMatch(text, [&](const RegexMatchView& match) { found.push_back(match.range().begin); });
    return found;
  };
  auto where = [&](auto test) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < scalars.size(); ++i)
      if (test(scalars[i])) found.push_back(starts[i]);
    return found;
  };
  EXPECT_EQ(positions(Regex(R"(\s)")), where(isWhiteSpace));
  EXPECT_EQ(positions(Regex(R"((?!.)(?s:.))")), where(isNewline));
  EXPECT_EQ(positions(Regex(R"(\d)")), where([](char32_t c) { return u_isdigit(static_cast<UChar32>(c)) != 0; }));
}

// Random short lines over the characters the patterns treat apart.
TEST(MarkdownLinePatterns, RandomLinesFindWhatThePatternsFind) {
  // The fixed seed makes a failure repeatable; the line shows which.
  constexpr std::uint32_t seed = 20250611;
  const std::string_view pieces[] = {
      "#",  "-",  "*",  "+",  "1",  "\u0663", ".",      "[",      "]",      " ",      " ",    "x",        "X",   "a",
      "\t", "\r", "\n", "\v", "\f", "\u0085", "\u00A0", "\u2028", "\u2029", "\u3000", "\xC2", "\xE2\x80", "\xF0"};
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> length(0, 10);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 10; ++i) {
    std::string line;
    for (std::size_t n = length(random); n > 0; --n) line += pieces[pick(random)];
    Findings found = byHand(line);
    Findings expected = byPatterns(line);
    if (found != expected) {
      ADD_FAILURE() << "line " << i << " \"" << line << "\": " << found << " != " << expected;
      ++failures;
    }
  }
}

struct LongLineCase {
  const char* name;
  std::string line;
};

// Lines of 64 KiB where the white space after a marker runs into text that a
// line terminator other than "\n" interrupts: none is a heading or an item,
// each is a paragraph as it stands, and the patterns' work on it stays
// linear, at most one matcher step for each 4 KiB of the line. Taken as
// patterns, "\s+" and "(.+)" overlap, and a backtracking matcher tried every
// length of the white space, each time running on to the terminator: 64 KiB
// of such a line took 40 seconds.
TEST(MarkdownLinePatterns, LongWhiteSpaceBeforeALineTerminatorTakesLinearWork) {
  const std::size_t size = 64 * 1024;
  const LongLineCase cases[] = {
      {"bullet, spaces, CR", "- " + std::string(size, ' ') + "x\r\ry"},
      {"bullet, spaces, VT", "* " + std::string(size, ' ') + "x\vy"},
      {"task, spaces, LS", "- [ ] " + std::string(size, ' ') + "x\u2028y"},
      {"heading, tabs, FF", "### " + std::string(size, '\t') + "x\fy"},
      {"heading, no-break spaces, PS", "# " + replacingAll(std::string(size / 2, ' '), " ", "\u00A0") + "x\u2029y"},
      {"numbered, spaces and tabs, NEL", "12. " + replacingAll(std::string(size / 2, ' '), " ", " \t") + "x\u0085y"},
  };
  for (const auto& [name, line] : cases) {
    SCOPED_TRACE(name);
    WorkMeter meter(line.size() / 4096);
    EXPECT_EQ(convertMarkdownToHTML(line, false), paragraphDocument(line));
    EXPECT_EQ(convertMarkdownToHTML(line, true), paragraphDocument(line));
    EXPECT_EQ(convertMarkdownToSlack(line), line);
    EXPECT_FALSE(meter.reachedLimit()) << meter.steps() << " steps";
  }
}

}  // namespace
}  // namespace wf::MarkdownConverter
