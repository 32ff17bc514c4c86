#pragma once
// What one row of the notebook window shows for an entry: the time it was
// saved, where it came from, the comment, the text and the state of the
// highlight button. The window draws it; the row changes nothing itself
// (highlighting and deleting go through the store, copying writes the text
// alone to the clipboard as plain text).
#include <optional>
#include <string>
#include <string_view>

#include "app/notebook/note_link.h"
#include "app/notebook/notebook_entry.h"
#include "platform/base/date_format.h"

namespace wf {

struct NotebookEntryRow {
  // The saved time as "HH:mm" (24-hour, whatever the user's clock setting);
  // the day is the section's.
  std::string time;
  // "from " and the source's application name, as far as a line shows it
  // (lineText); none without a source.
  std::optional<std::string> sourceText;
  // The page's address as a link (or as text, see note_link.h); none
  // without an address that parses.
  std::optional<NoteLink> link;
  // The comment, verbatim; none when absent or empty (a comment of one
  // space is shown).
  std::optional<std::string> comment;
  bool isHighlighted = false;

  static constexpr std::string_view timePattern = "HH:mm";
  static constexpr std::string_view copyTooltip = "Copy";
  static constexpr std::string_view deleteTooltip = "Delete";
  static constexpr std::string_view copySymbol = "doc.on.doc";
  static constexpr std::string_view deleteSymbol = "trash";

  // `timeFormat` is timePattern in the user's locale and time zone.
  static NotebookEntryRow make(const NotebookEntry& entry, const DateFormat& timeFormat);

  // The highlight button: a filled star and "Remove highlight" on a
  // highlighted entry, an outlined star and "Highlight" otherwise.
  std::string_view highlightSymbol() const { return isHighlighted ? "star.fill" : "star"; }
  std::string_view highlightTooltip() const { return isHighlighted ? "Remove highlight" : "Highlight"; }
};

}  // namespace wf
