#include "app/notebook/notebook_listing.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace wf {

NotebookListing::NotebookListing(const NotebookDays& days, std::vector<std::string> sortedDayKeys,
                                 const NotebookSearchIndex& index, Options options)
    : days_(days),
      sortedDayKeys_(std::move(sortedDayKeys)),
      index_(index),
      options_(std::move(options)),
      foldedQuery_(NotebookSearchIndex::fold(options_.searchText)) {}

const std::vector<NotebookEntry>& NotebookListing::day(std::string_view dayKey) const {
  static const std::vector<NotebookEntry> none;
  auto found = days_.find(std::string(dayKey));
  return found == days_.end() ? none : found->second;
}

std::vector<std::size_t> NotebookListing::filteredEntries(std::string_view dayKey) const {
  const std::size_t count = day(dayKey).size();
  std::vector<std::size_t> kept;
  if (options_.searchText.empty()) {
    kept.resize(count);
    std::iota(kept.begin(), kept.end(), std::size_t{0});
    return kept;
  }
  const auto* folded = index_.day(dayKey);
  if (!folded) return kept;
  for (std::size_t i = 0; i < count && i < folded->size(); ++i)
    if (NotebookSearchIndex::matches((*folded)[i], foldedQuery_)) kept.push_back(i);
  return kept;
}

std::vector<std::string> NotebookListing::filteredDayKeys() const {
  if (options_.searchText.empty()) return sortedDayKeys_;
  std::vector<std::string> keys;
  for (const std::string& key : sortedDayKeys_)
    if (!filteredEntries(key).empty()) keys.push_back(key);
  return keys;
}

std::vector<std::size_t> NotebookListing::sorted(std::string_view dayKey, std::vector<std::size_t> positions) const {
  const auto& entries = day(dayKey);
  auto time = [&](std::size_t i) { return entries[i].timestamp.secondsSinceReferenceDate; };
  if (options_.sortOrder == NotebookSortOrder::oldestFirst)
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) { return time(a) < time(b); });
  else
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) { return time(a) > time(b); });
  if (options_.highlightsOnTop)
    std::stable_partition(positions.begin(), positions.end(), [&](std::size_t i) { return entries[i].isHighlighted; });
  return positions;
}

std::vector<std::size_t> NotebookListing::sortedEntries(std::string_view dayKey) const {
  return sorted(dayKey, filteredEntries(dayKey));
}

std::vector<std::string> NotebookListing::displayedDayKeys() const {
  if (options_.showTodayOnly) return {options_.todayKey};
  return filteredDayKeys();
}

NotebookListing::Snapshot NotebookListing::snapshot() const {
  // Each day is filtered once, for the sidebar and the list alike.
  std::map<std::string_view, std::vector<std::size_t>, std::less<>> filtered;
  auto filteredOf = [&](const std::string& key) -> const std::vector<std::size_t>& {
    auto found = filtered.find(key);
    if (found == filtered.end()) found = filtered.emplace(key, filteredEntries(key)).first;
    return found->second;
  };

  Snapshot snapshot;
  for (const std::string& key : sortedDayKeys_) {
    const auto& entries = filteredOf(key);
    if (!options_.searchText.empty() && entries.empty()) continue;
    snapshot.sidebar.push_back({key, entries.size()});
  }
  if (options_.showTodayOnly) {
    snapshot.sections.push_back({options_.todayKey, sorted(options_.todayKey, filteredOf(options_.todayKey))});
  } else {
    snapshot.sections.reserve(snapshot.sidebar.size());
    for (const SidebarDay& day : snapshot.sidebar) snapshot.sections.push_back({day.key, sorted(day.key, filteredOf(day.key))});
  }
  return snapshot;
}

std::string NotebookListing::entryCountText(std::size_t count) { return std::to_string(count) + " entries"; }

}  // namespace wf
