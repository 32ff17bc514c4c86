/*
 * Builds a window row from an entry by formatting its time and copying what is to be shown; source
 * text and link both depend on the entry having a source.
 */
#include "app/notebook/notebook_entry_row.h"

#include "platform/base/text.h"

namespace wf {

NotebookEntryRow NotebookEntryRow::make(const NotebookEntry& entry, const DateFormat& timeFormat) {
  NotebookEntryRow row;
  row.time = timeFormat.format(entry.timestamp);
  if (entry.source) {
    row.sourceText = "from " + lineText(entry.source->appName);
    if (entry.source->url) row.link = noteLink(*entry.source->url);
  }
  if (entry.userComment && !entry.userComment->empty()) row.comment = entry.userComment;
  row.isHighlighted = entry.isHighlighted;
  return row;
}

}  // namespace wf
