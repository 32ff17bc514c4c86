#include "widget/widget_notebook_entry.h"

#include <vector>

#include "platform/base/text.h"
#include "widget/widget_family.h"

namespace wf {

WidgetNotebookEntry WidgetNotebookEntry::from(const NotebookEntry& entry) {
  WidgetNotebookEntry copy;
  copy.assign(entry);
  return copy;
}

void WidgetNotebookEntry::assign(const NotebookEntry& entry) {
  const std::size_t most = charactersShownIn(mostLines);
  id = entry.id;
  timestamp = entry.timestamp;
  isHighlighted = entry.isHighlighted;
  text.assign(throughShownCharacters(entry.text, most));
  if (entry.userComment) {
    (userComment ? *userComment : userComment.emplace()).assign(throughShownCharacters(*entry.userComment, most));
  } else {
    userComment.reset();
  }
  if (entry.source) {
    WidgetNoteSource& shown = source ? *source : source.emplace();
    // Shown as it is, line breaks and all.
    shown.appName.assign(graphemePrefix(entry.source->appName, most));
    shown.bundleIdentifier = entry.source->bundleIdentifier;
    shown.url = entry.source->url;
  } else {
    source.reset();
  }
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

std::string_view throughShownCharacters(std::string_view text, std::size_t count) {
  // Each character takes a byte at least.
  if (text.size() <= count) return text;
  std::size_t shown = 0;
  std::size_t end = text.size();
  // One walk, stopping at the count-th shown character: the white space
  // before it is read once, however long it runs.
  forEachGrapheme(text, [&](std::string_view character) {
    const auto first = firstCodePoint(character);
    if (!first || isWhiteSpaceOrNewline(*first) || ++shown < count) return true;
    end = static_cast<std::size_t>(character.data() + character.size() - text.data());
    return false;
  });
  return text.substr(0, end);
}

std::string foldLineBreaks(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : splitLines(text))
    if (!line.empty()) lines.push_back(line);
  return join(lines, " ");
}

}  // namespace wf
