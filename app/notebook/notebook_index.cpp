#include "app/notebook/notebook_index.h"

#include "platform/base/text.h"

namespace wf {

NotebookIndex::NotebookIndex(const NotebookDays& days) {
  std::size_t count = 0;
  for (const auto& [key, entries] : days) count += entries.size();
  entries_.reserve(count);
  for (const auto& [key, entries] : days) {
    days_.emplace(key, std::pair{entries_.size(), entries.size()});
    for (const NotebookEntry& entry : entries) {
      Entry e;
      e.timestamp = entry.timestamp.secondsSinceReferenceDate;
      e.isHighlighted = entry.isHighlighted;
      entries_.push_back(e);
    }
  }
}

std::string NotebookIndex::fold(std::string_view text) { return nfc(lowercased(text)); }

void NotebookIndex::foldTexts(const NotebookDays& days) {
  if (folded_) return;
  folded_ = true;
  for (const auto& [key, entries] : days) {
    auto range = days_.find(key);
    if (range == days_.end()) continue;
    for (std::size_t i = 0; i < entries.size() && i < range->second.second; ++i) {
      const NotebookEntry& entry = entries[i];
      Entry& e = entries_[range->second.first + i];
      e.text = buffer_.size();
      buffer_ += fold(entry.text);
      e.appName = buffer_.size();
      if (entry.source) {
        e.hasAppName = true;
        buffer_ += fold(entry.source->appName);
      }
      e.url = buffer_.size();
      if (entry.source && entry.source->url) {
        e.hasURL = true;
        buffer_ += fold(*entry.source->url);
      }
      e.end = buffer_.size();
    }
  }
}

std::span<const NotebookIndex::Entry> NotebookIndex::day(std::string_view dayKey) const {
  auto found = days_.find(dayKey);
  if (found == days_.end()) return {};
  return std::span(entries_).subspan(found->second.first, found->second.second);
}

bool NotebookIndex::matches(const Entry& entry, std::string_view foldedQuery) const {
  if (foldedQuery.empty()) return true;
  const std::string_view buffer = buffer_;
  if (containsInNfc(buffer.substr(entry.text, entry.appName - entry.text), foldedQuery)) return true;
  if (entry.hasAppName && containsInNfc(buffer.substr(entry.appName, entry.url - entry.appName), foldedQuery))
    return true;
  return entry.hasURL && containsInNfc(buffer.substr(entry.url, entry.end - entry.url), foldedQuery);
}

}  // namespace wf
