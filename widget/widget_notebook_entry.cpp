#include "widget/widget_notebook_entry.h"

#include <vector>

#include "platform/base/text.h"

namespace wf {

WidgetNotebookEntry WidgetNotebookEntry::from(const NotebookEntry& entry) {
  WidgetNotebookEntry copy{entry.id, entry.text, entry.userComment, entry.timestamp, entry.isHighlighted, {}};
  if (entry.source) copy.source = WidgetNoteSource{entry.source->appName, entry.source->bundleIdentifier, entry.source->url};
  return copy;
}

std::optional<std::string> WidgetNotebookEntry::trimmedComment() const {
  if (!userComment) return std::nullopt;
  auto trimmed = trimWhiteSpaceAndNewlines(*userComment);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::string WidgetNotebookEntry::primaryText() const {
  if (auto comment = trimmedComment()) return foldLineBreaks(*comment);
  return foldLineBreaks(text);
}

std::optional<std::string> WidgetNotebookEntry::secondaryText() const {
  if (trimmedComment()) return foldLineBreaks(text);
  if (source) return source->appName;
  return std::nullopt;
}

std::string foldLineBreaks(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : splitLines(text))
    if (!line.empty()) lines.push_back(line);
  return join(lines, " ");
}

}  // namespace wf
