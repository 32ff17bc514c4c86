#include "app/settings/snippet_layout.h"

#include <algorithm>

namespace wf {

namespace {

// Where the line of `snippet` that runs over [start, end) breaks to fit
// `room` units, its text starting at `from` (past its indentation): the
// end of the shown part and the start of the rest.
std::pair<std::size_t, std::size_t> breakIn(std::u16string_view snippet, std::size_t start, std::size_t from,
                                            std::size_t room) {
  const std::size_t limit = start + room;
  // The last space that still lets a word stand before it.
  for (std::size_t at = limit; at > from; --at) {
    if (snippet[at] != u' ') continue;
    std::size_t end = at;
    while (end > from && snippet[end - 1] == u' ') --end;
    if (end == from) break;
    std::size_t next = at;
    while (next < snippet.size() && snippet[next] == u' ') ++next;
    return {end, next};
  }
  // No space: after the last "/" that fits, else at the edge.
  for (std::size_t at = limit; at > from + 1; --at)
    if (snippet[at - 1] == u'/') return {at, at};
  return {limit, limit};
}

}  // namespace

SnippetLayout::SnippetLayout(std::u16string_view snippet, std::size_t columns) {
  columns = std::max<std::size_t>(columns, 2);
  std::size_t lineStart = 0;
  while (true) {
    const std::size_t feed = snippet.find(u'\n', lineStart);
    const std::size_t lineEnd = feed == std::u16string_view::npos ? snippet.size() : feed;
    std::size_t indent = 0;
    while (lineStart + indent < lineEnd && snippet[lineStart + indent] == u' ') ++indent;
    // Continuations keep the line's indentation while it leaves them room.
    const std::size_t hanging = indent <= columns / 2 ? indent : 0;
    std::size_t start = lineStart;
    std::size_t from = lineStart + indent;
    std::size_t shownIndent = 0;
    while (lineEnd - start + shownIndent > columns) {
      const auto [end, next] = breakIn(snippet, start, std::max(from, start), columns - shownIndent);
      lines_.push_back({start, end, shownIndent});
      start = next;
      from = next;
      shownIndent = hanging;
    }
    lines_.push_back({start, lineEnd, shownIndent});
    if (feed == std::u16string_view::npos) break;
    lineStart = feed + 1;
  }
  for (const Line& line : lines_) {
    breakAt_.push_back(shown_.size());
    if (&line != &lines_.front()) shown_ += u'\n';
    shown_.append(line.indent, u' ');
    textAt_.push_back(shown_.size());
    shown_.append(snippet.substr(line.start, line.end - line.start));
  }
}

std::size_t SnippetLayout::snippetPosition(std::size_t shownPosition) const {
  shownPosition = std::min(shownPosition, shown_.size());
  // The last line whose line feed stands at or before the position.
  std::size_t line = lines_.size() - 1;
  while (line > 0 && breakAt_[line] > shownPosition) --line;
  if (line > 0 && shownPosition == breakAt_[line]) return lines_[line - 1].end;
  if (shownPosition <= textAt_[line]) return lines_[line].start;
  return lines_[line].start + (shownPosition - textAt_[line]);
}

}  // namespace wf
