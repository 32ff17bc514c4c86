#pragma once
// Cheap necessary conditions for the converter's line patterns: a pattern
// runs only where its test holds, so ordinary prose pays for a few byte
// searches instead of a matcher run per pattern. Each test must be true for
// every text the pattern can match; a false positive only costs time.
#include <cstddef>
#include <string_view>

#include "platform/base/text.h"

namespace wf::MarkdownConverter {

// A byte that is ASCII white space or control, or part of a non-ASCII
// character: one that may belong to a match of ICU's "\s" (which includes
// non-ASCII spaces) or of a line terminator.
inline bool mayBeWhiteSpace(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte >= 0x80;
}

// Every byte is one of `marks` or may be white space: what a pattern made
// only of those marks and "\s" needs (a rule, a table separator).
inline bool hasOnlyMarksAndWhiteSpace(std::string_view line, std::string_view marks) {
  for (char c : line)
    if (!mayBeWhiteSpace(c) && marks.find(c) == std::string_view::npos) return false;
  return !line.empty();
}

// "-", "*" or "+" followed by what may be white space: what a bullet or
// task item needs.
inline bool mayBeListItem(std::string_view line) {
  return line.size() >= 3 && (line[0] == '-' || line[0] == '*' || line[0] == '+') && mayBeWhiteSpace(line[1]);
}

// A task box, "[ ]", "[x]" or "[X]", somewhere in the line.
inline bool hasTaskBox(std::string_view line) {
  for (std::size_t open = line.find('['); open != std::string_view::npos; open = line.find('[', open + 1)) {
    if (open + 2 < line.size() && line[open + 2] == ']' &&
        (line[open + 1] == ' ' || line[open + 1] == 'x' || line[open + 1] == 'X')) {
      return true;
    }
  }
  return false;
}

// Digits, then ".": what "^\d+\." needs. "\d" is any Unicode decimal
// digit, so non-ASCII bytes may belong to the digits.
inline bool mayStartWithNumberAndDot(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || static_cast<unsigned char>(line[end]) >= 0x80)) {
    ++end;
  }
  return end > 0 && end < line.size() && line[end] == '.';
}

// trimSpacesAndTabs, without its work where the ends are plain ASCII:
// ASCII spaces and tabs come off directly, and a printable ASCII byte at an
// end cannot belong to a space separator.
inline std::string_view trimSpacesAndTabsQuickly(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  auto printable = [](char c) { return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F; };
  if (text.empty() || (printable(text.front()) && printable(text.back()))) return text;
  return trimSpacesAndTabs(text);
}

}  // namespace wf::MarkdownConverter
