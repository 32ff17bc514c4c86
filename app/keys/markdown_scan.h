#pragma once
// What the converters' scanners and line tests read a UTF-8 line with, as
// ICU's matcher reads it; and cheap necessary conditions for the line
// patterns that still run as regular expressions: a pattern runs only where
// its test holds, so ordinary prose pays for a few byte searches instead of
// a matcher run per pattern. Each such test must be true for every text the
// pattern can match; a false positive only costs time.
#include <cstddef>
#include <string_view>

#include "platform/base/text.h"

namespace wf::MarkdownConverter {

// The code point that starts at `at`: U+FFFD for a byte that starts none,
// and for an ill-formed sequence (its maximal subpart). An ASCII byte or a
// lead byte is never part of an earlier code point, so reading may begin at
// any such byte.
inline char32_t codePointAt(std::string_view text, std::size_t at) {
  auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return byte;
  return firstCodePoint(text.substr(at)).value_or(U'\uFFFD');
}

// Where "." stops: a line terminator starts at `at`.
inline bool isTerminatorAt(std::string_view text, std::size_t at) { return isNewline(codePointAt(text, at)); }
// The bytes that can start one.
inline constexpr std::string_view terminatorStarts = "\n\v\f\r\xC2\xE2";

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
