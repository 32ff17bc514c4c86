/*
 * Flattens a notebook's days into one contiguous array and keeps, for each day key, where its run
 * starts and how long it is, so a day lookup returns a view and copies nothing. Folded search
 * texts are attached later as pointers, which matching then follows.
 */
#include "app/notebook/notebook_index.h"

namespace wf {

NotebookIndex::NotebookIndex(const NotebookDays& days) {
  std::size_t count = 0;
  for (const auto& [key, entries] : days) count += entries.size();
  entries_.reserve(count);
  for (const auto& [key, entries] : days) {
    // Read before the day's entries are appended, entries_.size() is its first position: after
    // days of 1 and 3 entries, a third of 3 gets {4, 3}.
    days_.emplace(key, std::pair{entries_.size(), entries.size()});
    for (const NotebookEntry& entry : entries) {
      Entry e;
      e.timestamp = entry.timestamp.secondsSinceReferenceDate;
      e.isHighlighted = entry.isHighlighted;
      entries_.push_back(e);
    }
  }
}

void NotebookIndex::useSearchTexts(const NotebookSearchTexts& texts) {
  if (folded_) return;
  folded_ = true;
  for (const auto& [key, range] : days_) {
    const std::vector<NotebookSearchTexts::Entry>* folded = texts.day(key);
    if (!folded) continue;
    // Entries beyond the end of a shorter folded day keep null texts, and matches() then rejects
    // them for a non-empty query.
    for (std::size_t i = 0; i < range.second && i < folded->size(); ++i) entries_[range.first + i].texts = &(*folded)[i];
  }
}

std::span<const NotebookIndex::Entry> NotebookIndex::day(std::string_view dayKey) const {
  auto found = days_.find(dayKey);
  if (found == days_.end()) return {};
  return std::span(entries_).subspan(found->second.first, found->second.second);
}

bool NotebookIndex::matches(const Entry& entry, std::string_view foldedQuery) const {
  if (foldedQuery.empty()) return true;
  return entry.texts && NotebookSearchTexts::matches(*entry.texts, foldedQuery);
}

}  // namespace wf
