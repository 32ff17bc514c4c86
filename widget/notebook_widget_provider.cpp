#include "widget/notebook_widget_provider.h"

#include "app/notebook/notebook_file.h"
#include "platform/base/files.h"
#include "widget/load_notebook_entries.h"

namespace wf {

NotebookTimelineEntry NotebookWidgetProvider::placeholder() const {
  return NotebookTimelineEntry{clock_.now(), {}, CaretColour::iris, std::nullopt};
}

NotebookTimelineEntry NotebookWidgetProvider::snapshot(WidgetFamily family) const {
  return makeNotebookTimelineEntry(family);
}

NotebookTimeline NotebookWidgetProvider::timeline(WidgetFamily family) const {
  NotebookTimelineEntry entry = makeNotebookTimelineEntry(family);
  Date reloadDate = entry.date.adding(reloadInterval);
  return NotebookTimeline{{std::move(entry)}, reloadDate};
}

NotebookTimelineEntry NotebookWidgetProvider::makeNotebookTimelineEntry(WidgetFamily family) const {
  std::optional<std::string> data = readNotebookFile();
  NotebookTimelineEntry entry;
  entry.date = clock_.now();
  entry.entries = loadNotebookEntries(data, entryCount(family));
  if (const UserDefaults* defaults = sources_.sharedGroupDefaults) {
    std::string raw = defaults->string(CaretColour::defaultsKey).value_or("");
    entry.caretColour = CaretColour::fromRawValue(raw).value_or(CaretColour::iris);
    entry.terminalTones = CaretColour::Tones::load(*defaults);
  }
  return entry;
}

std::optional<std::string> NotebookWidgetProvider::readNotebookFile() const {
  if (!sources_.containerFolder) return std::nullopt;
  // Any failure, a missing file included, means there are no data.
  auto bytes = readFileCapped(*sources_.containerFolder + "/" + std::string(NotebookFile::fileName),
                              NotebookFile::sizeLimit);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace wf
