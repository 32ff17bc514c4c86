#include "app/keys/markdown_line_patterns.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "app/keys/markdown_scan.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {

namespace {

// The byte after the well-formed code point `c`.
std::size_t endOf(char32_t c, std::size_t at) { return at + static_cast<std::size_t>(U8_LENGTH(c)); }

bool hasTerminator(std::string_view line, std::size_t from, std::size_t end) {
  for (std::size_t at = line.find_first_of(terminatorStarts, from); at < end;
       at = line.find_first_of(terminatorStarts, at + 1)) {
    if (isTerminatorAt(line, at)) return true;
  }
  return false;
}

// Where "$" holds: before the terminator, or the CR LF, that ends the line,
// else at its end. (Between that CR and LF it does not.)
std::size_t endOfText(std::string_view line) {
  if (line.ends_with("\r\n")) return line.size() - 2;
  for (std::string_view terminator : {"\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"}) {
    if (line.ends_with(terminator)) return line.size() - terminator.size();
  }
  return line.size();
}

struct WhiteSpaceRun {
  std::size_t end;
  // Where its last character starts (`from` when the run is empty).
  std::size_t last;
};

// The run of "\s" from `from`, a code point's start, to at most `limit`,
// another one.
WhiteSpaceRun whiteSpaceRun(std::string_view line, std::size_t from, std::size_t limit) {
  WhiteSpaceRun run{from, from};
  // White space is well-formed, so the run steps whole code points.
  while (run.end < limit) {
    char32_t c = codePointAt(line, run.end);
    if (!isWhiteSpace(c)) break;
    run.last = run.end;
    run.end = endOf(c, run.end);
  }
  return run;
}

// "\s+(.+)$" from `from`, a code point's start: the text's range. "\s+"
// takes all the white space it can while "(.+)" keeps a character, so the
// text begins where the white space ends (or at its last character, when
// white space runs to the end), and holds no line terminator.
std::optional<ByteRange> spacedText(std::string_view line, std::size_t from) {
  std::size_t end = endOfText(line);
  if (from >= end) return std::nullopt;
  WhiteSpaceRun space = whiteSpaceRun(line, from, end);
  if (space.end == from) return std::nullopt;
  if (space.end < end) {
    if (hasTerminator(line, space.end, end)) return std::nullopt;
    return ByteRange{space.end, end};
  }
  if (space.last == from || isTerminatorAt(line, space.last)) return std::nullopt;
  return ByteRange{space.last, end};
}

bool isListMarker(std::string_view line) {
  return !line.empty() && (line[0] == '-' || line[0] == '*' || line[0] == '+');
}

}  // namespace

std::optional<HeadingLine> matchHeadingLine(std::string_view line) {
  std::size_t marks = std::min(line.find_first_not_of('#'), line.size());
  if (marks == 0 || marks > 6) return std::nullopt;
  auto text = spacedText(line, marks);
  if (!text) return std::nullopt;
  return HeadingLine{{0, marks}, *text};
}

std::optional<TaskLine> matchTaskLine(std::string_view line) {
  if (!isListMarker(line)) return std::nullopt;
  std::size_t open = whiteSpaceRun(line, 1, line.size()).end;
  if (open == 1 || open + 3 > line.size() || line[open] != '[' || line[open + 2] != ']') return std::nullopt;
  char mark = line[open + 1];
  if (mark != ' ' && mark != 'x' && mark != 'X') return std::nullopt;
  std::size_t afterBox = open + 3;
  auto text = spacedText(line, afterBox);
  if (!text) return std::nullopt;
  return TaskLine{{open + 1, open + 2}, *text, whiteSpaceRun(line, afterBox, line.size()).end};
}

std::optional<ByteRange> matchBulletLine(std::string_view line) {
  if (!isListMarker(line)) return std::nullopt;
  return spacedText(line, 1);
}

std::optional<ByteRange> matchNumberedLine(std::string_view line) {
  std::size_t digits = 0;
  // Digits, like white space, are well-formed: the run steps whole code points.
  while (digits < line.size()) {
    char32_t c = codePointAt(line, digits);
    if (!u_isdigit(static_cast<UChar32>(c))) break;
    digits = endOf(c, digits);
  }
  if (digits == 0 || digits >= line.size() || line[digits] != '.') return std::nullopt;
  return spacedText(line, digits + 1);
}

}  // namespace wf::MarkdownConverter
