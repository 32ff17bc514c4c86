#pragma once
// The Markdown converters' line patterns, tested by hand. Each test finds
// exactly what its pattern (named below, in ICU's syntax, neither multiline
// nor dot-all) finds in one line, with the same groups: "\s" is a character
// with Unicode's White_Space, "\d" a decimal digit (Nd), "." any character
// but a line terminator (LF, VT, FF, CR, NEL, U+2028, U+2029), and "$" the
// end of the line or the place just before a terminator, or a CR LF, that
// ends it. Ill-formed UTF-8 reads as U+FFFD, as the matcher reads it.
//
// As patterns "\s+" and "(.+)" overlap: where a terminator interrupts the
// text after the white space, a backtracking matcher tries every length of
// the white space and runs on to the terminator each time, so its work grew
// with the square of the line. Each test here reads the line once.
//
// Pure; safe on any thread.
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/base/regex.h"

namespace wf::MarkdownConverter {

// "^(#{1,6})\s+(.+)$"
struct HeadingLine {
  ByteRange marks;
  ByteRange text;
  friend bool operator==(const HeadingLine&, const HeadingLine&) = default;
};
std::optional<HeadingLine> matchHeadingLine(std::string_view line);

// "^[-*+]\s+\[([ xX])\]\s+(.+)$". `afterWhiteSpace` is where the white
// space after the box ends, all of it, as "\]\s+" finds it.
struct TaskLine {
  ByteRange box;
  ByteRange text;
  std::size_t afterWhiteSpace = 0;
  friend bool operator==(const TaskLine&, const TaskLine&) = default;
};
std::optional<TaskLine> matchTaskLine(std::string_view line);

// "^[-*+]\s+(.+)$": the text.
std::optional<ByteRange> matchBulletLine(std::string_view line);

// "^\d+\.\s+(.+)$": the text.
std::optional<ByteRange> matchNumberedLine(std::string_view line);

}  // namespace wf::MarkdownConverter
