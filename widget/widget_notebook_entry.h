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

  static WidgetNotebookEntry from(const NotebookEntry& entry);

  // The comment without white space and line breaks at either end; none
  // when nothing is left.
  std::optional<std::string> trimmedComment() const;
  // The comment when there is one, else the text; on one line.
  std::string primaryText() const;
  // The text (on one line) under a comment, else the source's application
  // name as it is; none when there is neither.
  std::optional<std::string> secondaryText() const;
};

// `text` on one line: split at every line break (a CR LF pair counts as one),
// empty lines dropped, the rest joined with one space. Spaces and tabs
// inside the lines stay.
std::string foldLineBreaks(std::string_view text);

}  // namespace wf
