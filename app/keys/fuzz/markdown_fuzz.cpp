// Feeds arbitrary bytes to the Markdown converters and the RTF writer.
//
// Every input must give a complete HTML document in both modes, Slack
// markup that keeps the input's own U+0001 and nothing of the internal bold
// marker, and RTF that is ASCII with balanced groups; what each writes stays
// within a fixed multiple of the input plus what its tables may fill in.
// For valid UTF-8 the inline passes' scanners must also agree with the
// passes written as regular expressions (markdown_reference.h), and the line
// patterns' cheap pre-tests may only ever skip work, never change a result.
// The seed corpus holds inputs of the CommonMark examples (their licence
// lies beside them), a few of our own, lines that once froze the converter,
// and tables that once filled in gigabytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "app/keys/html_to_rtf.h"
#include "app/keys/markdown_converter.h"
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

// The line tests the converter makes before its line patterns.
void checkLineTests(std::string_view line) {
  static const Regex rule(R"(^[\s]*([-*_])\s*\1\s*\1[\s\-\*\_]*$)");
  static const Regex heading(R"(^(#{1,6})\s+(.+)$)");
  static const Regex separator(R"(^\|?[\s:]*-{2,}[\s:]*(\|[\s:]*-{2,}[\s:]*)+\|?$)");
  static const Regex task(R"(^[-*+]\s+\[([ xX])\]\s+(.+)$)");
  static const Regex bullet(R"(^[-*+]\s+(.+)$)");
  static const Regex numbered(R"(^\d+\.\s+(.+)$)");
  std::string_view trimmed = wf::trimSpacesAndTabs(line);
  check(md::trimSpacesAndTabsQuickly(line) == trimmed);
  if (rule.hasMatch(line)) check(md::hasOnlyMarksAndWhiteSpace(line, "-*_"));
  if (heading.hasMatch(line)) check(line.starts_with('#'));
  if (separator.hasMatch(trimmed)) {
    check(trimmed.find("--") != std::string_view::npos && md::hasOnlyMarksAndWhiteSpace(trimmed, "|-:"));
  }
  if (task.hasMatch(line)) check(md::mayBeListItem(line) && md::hasTaskBox(line));
  if (bullet.hasMatch(line)) check(md::mayBeListItem(line));
  if (numbered.hasMatch(line)) check(md::mayStartWithNumberAndDot(line));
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
  }
  std::string slack = md::convertMarkdownToSlack(markdown);
  check(std::count(slack.begin(), slack.end(), '\x01') == std::count(markdown.begin(), markdown.end(), '\x01'));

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
