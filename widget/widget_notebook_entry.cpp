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
  keepShownCharacters(entry.text, most, text);
  if (entry.userComment) {
    // What it starts with is trimmed away before it is shown.
    keepShownCharacters(trimLeadingWhiteSpaceAndNewlines(*entry.userComment), most,
                        userComment ? *userComment : userComment.emplace());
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

void keepShownCharacters(std::string_view text, std::size_t count, std::string& kept) {
  // Each character takes a byte at least.
  if (text.size() <= count) {
    kept.assign(text);
    return;
  }
  kept.clear();
  // Characters kept that folding keeps: all but line breaks. Each is one
  // character of the folded text or more, so past `count` of them what the
  // folded text shows is fixed.
  std::size_t shown = 0;
  bool afterLineBreak = false;
  // One walk, stopping at the last character kept: white space after what
  // shows is passed over, however long it runs, and never copied.
  forEachGrapheme(text, [&](std::string_view character) {
    const char32_t first = *firstCodePoint(character);
    const bool white = isWhiteSpaceOrNewline(first) &&
                       (character.size() == 1 || trimLeadingWhiteSpaceAndNewlines(character).empty());
    if (!white) {
      kept.append(character);
      afterLineBreak = false;
      return ++shown <= count;
    }
    if (shown > count) return true;
    if (isNewline(first)) {
      if (afterLineBreak) return true;
      afterLineBreak = true;
    } else {
      afterLineBreak = false;
      ++shown;
    }
    kept.append(character);
    return true;
  });
}

std::string foldLineBreaks(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : splitLines(text))
    if (!line.empty()) lines.push_back(line);
  return join(lines, " ");
}

}  // namespace wf
