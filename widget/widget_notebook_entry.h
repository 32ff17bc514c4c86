#pragma once
// The widget's own read-only record of one notebook entry, copied from what
// the notebook file decodes to, with the two lines of text the widget shows
// for it.
#include <optional>
#include <string>
#include <string_view>

#include "app/notebook/notebook_entry.h"
#include "platform/base/date.h"
#include "platform/base/uuid.h"
#include "widget/widget_note_source.h"

namespace wf {

struct WidgetNotebookEntry {
  Uuid id;
  std::string text;
  std::optional<std::string> userComment;
  Date timestamp;
  bool isHighlighted = false;
  std::optional<WidgetNoteSource> source;

  // The entry with its texts cut to what the widget can show at most (the
  // comment and the text after as many characters as the longest of its
  // texts can show, not counting white space and line breaks; the
  // application's name likewise, counting every character): the lines
  // below come out the same as for the whole texts, cut to any line limit
  // (charactersShownIn), and a note of many megabytes costs the widget what
  // it keeps: the characters it can show and the white space among them,
  // walked once.
  static WidgetNotebookEntry from(const NotebookEntry& entry);
  // The same into this record, reusing its texts' storage.
  void assign(const NotebookEntry& entry);
  // The most lines any text of an entry takes.
  static constexpr int mostLines = 4;

  // The comment without white space and line breaks at either end; none
  // when nothing is left.
  std::optional<std::string> trimmedComment() const;
  // The comment when there is one, else the text; on one line.
  std::string primaryText() const;
  // The text (on one line) under a comment, else the source's application
  // name as it is; none when there is neither.
  std::optional<std::string> secondaryText() const;
};

// `text` up to and with its `count`-th character that is neither white
// space nor a line break; all of it when it has fewer. Folding the line
// breaks of what is kept, or trimming its ends, gives the start of what the
// whole text gives, at least `count` characters of it. Reads the text no
// further than that character (and the little past it that shows where it
// ends).
std::string_view throughShownCharacters(std::string_view text, std::size_t count);

// `text` on one line: split at every line break (a CR LF pair counts as one),
// empty lines dropped, the rest joined with one space. Spaces and tabs
// inside the lines stay.
std::string foldLineBreaks(std::string_view text);

}  // namespace wf
