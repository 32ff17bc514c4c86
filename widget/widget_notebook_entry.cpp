#include "widget/widget_notebook_entry.h"

#include <vector>

#include "platform/base/text.h"
#include "widget/widget_family.h"

namespace wf {

namespace {

// `text` up to and with its `count`-th character that is neither white
// space nor a line break; all of it when it has fewer. Folding the line
// breaks of what is kept, or trimming its ends, gives the start of what the
// whole text gives, at least `count` characters of it.
std::string_view throughShownCharacters(std::string_view text, std::size_t count) {
  // Each character takes a byte at least.
  if (text.size() <= count) return text;
  std::size_t shown = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::string_view round = graphemePrefix(text.substr(end), count - shown);
    for (std::string_view character : graphemes(round)) {
      end += character.size();
      auto first = firstCodePoint(character);
      if (first && !isWhiteSpaceOrNewline(*first) && ++shown == count) return text.substr(0, end);
    }
  }
  return text;
}

}  // namespace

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

std::string foldLineBreaks(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : splitLines(text))
    if (!line.empty()) lines.push_back(line);
  return join(lines, " ");
}

}  // namespace wf
