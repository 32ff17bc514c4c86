/*
 * Folds the searched texts of a whole notebook up front, keeps them by day, and tests single
 * entries against a query. The query must have gone through the same fold, since matching compares
 * folded text with folded text and folds nothing itself.
 */
#include "app/notebook/notebook_search_index.h"

#include "platform/base/text.h"

namespace wf {

NotebookSearchIndex::NotebookSearchIndex(const NotebookDays& days) {
  for (const auto& [key, entries] : days) {
    // Creates the day even when it has no entries, so day() returns an empty vector for it and
    // null only for an unknown key.
    std::vector<Entry>& folded = days_[key];
    folded.reserve(entries.size());
    for (const NotebookEntry& entry : entries) {
      Entry e{.text = fold(entry.text), .appName = std::nullopt, .url = std::nullopt};
      if (entry.source) {
        e.appName = fold(entry.source->appName);
        if (entry.source->url) e.url = fold(*entry.source->url);
      }
      folded.push_back(std::move(e));
    }
  }
}

// Normalising comes last so that the result is in NFC whatever lower-casing produces.
std::string NotebookSearchIndex::fold(std::string_view text) { return nfc(lowercased(text)); }

const std::vector<NotebookSearchIndex::Entry>* NotebookSearchIndex::day(std::string_view dayKey) const {
  auto found = days_.find(dayKey);
  return found == days_.end() ? nullptr : &found->second;
}

bool NotebookSearchIndex::matches(const Entry& entry, std::string_view foldedQuery) {
  if (foldedQuery.empty()) return true;
  if (contains(entry.text, foldedQuery)) return true;
  if (entry.appName && contains(*entry.appName, foldedQuery)) return true;
  return entry.url && contains(*entry.url, foldedQuery);
}

}  // namespace wf
