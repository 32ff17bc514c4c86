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
  // comment, without the white space and line breaks it starts with, and the
  // text through keepShownCharacters for the longest of its texts; the
  // application's name after as many characters): the lines below come out
  // the same as for the whole texts, cut to any line limit
  // (charactersShownIn), and a note of many megabytes costs the widget what
  // it keeps, a few thousand characters, walked once.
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

// Into `kept` (emptied first), what the widget keeps of `text` to show
// `count` of its characters: folding the line breaks of what is kept
// (foldLineBreaks), or trimming its end and then folding them, gives the
// first `count` characters that the whole text gives. White space at the
// start counts as shown: a text whose start is trimmed away before it is
// shown is given trimmed. `text` itself when it has no more bytes than
// `count`. Otherwise its characters in order, with the first line break of
// each run only (the others fold into nothing), until more than `count`
// characters other than line breaks are kept; then no white space or line
// break more, and the next character that is neither ends what is kept, so
// trimming the end cuts nothing that shows. Reads the text no further than
// that character (and the little past it that shows where it ends).
void keepShownCharacters(std::string_view text, std::size_t count, std::string& kept);

// `text` on one line: split at every line break (a CR LF pair counts as one),
// empty lines dropped, the rest joined with one space. Spaces and tabs
// inside the lines stay.
std::string foldLineBreaks(std::string_view text);

}  // namespace wf
