// Feeds arbitrary bytes to the Markdown converters and the RTF writer.
//
// Every input must give a complete HTML document in both modes, Slack
// markup that keeps the input's own U+0001 and nothing of the internal bold
// marker, and RTF that is ASCII with balanced groups; what each writes stays
// within a fixed multiple of the input plus what its tables may fill in, and
// no table row of either holds more cells than a table has columns.
// The heading and list line tests must agree with their patterns run as
// regular expressions (markdown_reference.h) on any bytes, and for valid
// UTF-8 so must the inline passes' scanners; the cheap pre-tests of the line
// patterns still run as regular expressions may only ever skip work, never
// change a result.
// The seed corpus holds inputs of the CommonMark examples (their licence
// lies beside them), a few of our own, lines that once froze the converter,
// tables that once filled in gigabytes or held rows of thousands of cells,
// and list and heading lines whose
// white space runs into a line terminator, which once took the square of
// their length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/keys/html_to_rtf.h"
#include "app/keys/markdown_converter.h"
#include "app/keys/markdown_line_patterns.h"
#include "app/keys/markdown_reference.h"
#include "app/keys/markdown_scan.h"
#include "app/keys/slack_markup.h"
#include "app/keys/table_fill_budget.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"

namespace {

using wf::Regex;
namespace md = wf::MarkdownConverter;

constexpr std::size_t referenceLimit = 2048;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkDocument(const std::string& html) {
  check(html.starts_with("<html>\n<head>\n<meta charset=\"utf-8\">\n") && html.ends_with("\n</body>\n</html>"));
}

void checkRTF(const std::string& rtf) {
  check(rtf.starts_with("{\\rtf1") && rtf.ends_with("}"));
  long depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    check(static_cast<unsigned char>(rtf[i]) < 0x80);
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      check(--depth >= 0);
    }
  }
  check(depth == 0);
}

// HTML writes a few bytes for each byte it reads (a table cell read from one
// bar is "<td></td>"), and Slack's aligned tables one for each character
// they fill in; RTF about 120 bytes for each cell, read or filled in. The
// multiples are twice those, and the constant covers the document's head.
void checkSize(std::size_t written, std::size_t read, std::size_t perByte, std::size_t perFilledInCell) {
  check(written <= perByte * read + perFilledInCell * wf::maxFilledTableCells + 4096);
}

// Counts `piece` in `text` where no backslash comes before it: in RTF a
// backslash of the text is written twice, so a control word the text
// holds always follows one.
std::size_t countWritten(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
    n += at == 0 || text[at - 1] != '\\';
  }
  return n;
}

// Each row of the HTML ("<tr>" to "</tr>", one line) and of the RTF
// ("\trowd" to the next) holds at most maxTableColumns cells; a cell's text
// holds those tags and control words only escaped.
void checkColumns(const std::string& html, const std::string& rtf) {
  for (auto line : wf::splitAtLineFeeds(html)) {
    if (!line.starts_with("<tr>")) continue;
    check(countWritten(line, "<td>") + countWritten(line, "<th>") <= wf::maxTableColumns);
  }
  std::string_view rest = rtf;
  for (std::size_t row = rest.find("\\trowd"); row != std::string_view::npos; row = rest.find("\\trowd")) {
    rest.remove_prefix(row + 1);
    check(countWritten(rest.substr(0, rest.find("\\trowd")), "\\cellx") <= wf::maxTableColumns);
  }
}

// The cheap tests the converter makes before the line patterns it still
// runs as regular expressions.
void checkLineTests(std::string_view line) {
  static const Regex rule(R"(^[\s]*([-*_])\s*\1\s*\1[\s\-\*\_]*$)");
  static const Regex separator(R"(^\|?[\s:]*-{2,}[\s:]*(\|[\s:]*-{2,}[\s:]*)+\|?$)");
  std::string_view trimmed = wf::trimSpacesAndTabs(line);
  check(md::trimSpacesAndTabsQuickly(line) == trimmed);
  if (rule.hasMatch(line)) check(md::hasOnlyMarksAndWhiteSpace(line, "-*_"));
  if (separator.hasMatch(trimmed)) {
    check(trimmed.find("--") != std::string_view::npos && md::hasOnlyMarksAndWhiteSpace(trimmed, "|-:"));
  }
}

// The heading and list lines tested by hand find what their patterns find.
void checkLinePatterns(std::string_view line) {
  auto heading = md::matchHeadingLine(line);
  check(heading == md::reference::headingLine(line));
  check((heading ? std::optional(heading->text) : std::nullopt) == md::reference::slackHeadingText(line));
  check(md::matchTaskLine(line) == md::reference::taskLine(line));
  check(md::matchBulletLine(line) == md::reference::bulletText(line));
  check(md::matchNumberedLine(line) == md::reference::numberedText(line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view markdown(reinterpret_cast<const char*>(data), size);
  for (bool slack : {false, true}) {
    std::string html = md::convertMarkdownToHTML(markdown, slack);
    checkDocument(html);
    checkSize(html.size(), size, 32, 2);
    std::string rtf = wf::convertHTMLToRTF(html);
    checkRTF(rtf);
    checkSize(rtf.size(), size, 256, 256);
    checkColumns(html, rtf);
  }
  std::string slack = md::convertMarkdownToSlack(markdown);
  check(std::count(slack.begin(), slack.end(), '\x01') == std::count(markdown.begin(), markdown.end(), '\x01'));

  // The line patterns read the bytes in place, an ill-formed sequence as
  // U+FFFD, as the line tests do; on long lines they backtrack with the
  // square of the line (the fault the line tests mend), so they only judge
  // lines short enough for them.
  for (auto line : wf::splitAtLineFeeds(markdown)) {
    if (line.size() <= referenceLimit) checkLinePatterns(line);
  }

  // The reference goes through UTF-16 and would replace ill-formed bytes,
  // and it borrows three private-use characters. On long lines of unclosed
  // marks it takes seconds (the fault the scanners mend), so it only judges
  // texts short enough for it; the long lines in the corpus are there for
  // the scanners' time.
  if (!wf::isValidUtf8(markdown) || md::reference::hasPrivateMarks(markdown)) return 0;
  if (markdown.size() <= referenceLimit) check(slack == md::reference::convertSlack(markdown));
  for (auto line : wf::splitAtLineFeeds(markdown)) {
    checkLineTests(line);
    if (line.size() <= referenceLimit) check(md::convertInlineMarkdownToHTML(line) == md::reference::convertInline(line));
  }
  return 0;
}
