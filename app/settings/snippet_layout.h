#pragma once
// How a set-up snippet (the desktop assistant's JSON, the terminal command)
// is laid out in a box a number of monospaced columns wide. A line too
// long for the box is broken only at a space, and only after the line's
// own indentation, so an option ("--token-file", "--") stays whole and a
// value never falls back to column 0; the rest of the line continues at
// that indentation. A word longer than the room left (a long path) breaks
// after its last "/" that fits, or else at the edge.
//
// The breaks are places in the text, not changes to it: the laid-out text
// has a line feed and the indentation at each break, and every position in
// it leads back to a position in the snippet, so what a person selects is
// copied as the snippet's own text.
//
// Texts are UTF-16, as the views hold them; a column is one UTF-16 unit.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class SnippetLayout {
 public:
  // One shown line: the snippet's units [start, end), drawn after `indent`
  // spaces of its own.
  struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t indent = 0;
    friend bool operator==(const Line&, const Line&) = default;
  };

  // `columns` below 2 is taken as 2.
  SnippetLayout(std::u16string_view snippet, std::size_t columns);

  const std::vector<Line>& lines() const { return lines_; }
  // The text as shown: the lines, each after its indentation, joined by
  // line feeds.
  const std::u16string& shown() const { return shown_; }
  // The snippet's position for a position in the shown text (a cursor
  // between two units): a break's line feed leads to the end of the line
  // before it, its indentation to the start of the line after it.
  std::size_t snippetPosition(std::size_t shownPosition) const;

 private:
  std::vector<Line> lines_;
  std::u16string shown_;
  // Where each line's line feed (none for the first) and its text begin in
  // shown_.
  std::vector<std::size_t> breakAt_;
  std::vector<std::size_t> textAt_;
};

}  // namespace wf
