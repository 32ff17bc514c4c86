/*
 * Turns an index and the window's options into day keys and entry positions. The search text is
 * folded once at construction; filtering then yields positions in stored order, and sorting
 * rearranges those positions without touching the entries. The separate queries and snapshot()
 * share these two steps, but snapshot() can reuse one filter result for both the sidebar count and
 * the section, and may spread the filtering over threads.
 */
#include "app/notebook/notebook_listing.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <system_error>
#include <thread>

namespace wf {

namespace {

constexpr unsigned maxSearchThreads = 4;

// Runs work(i) for every i below count, on this thread and up to
// maxSearchThreads - 1 others.
template <class Work>
void shareOut(std::size_t count, Work work) {
  // Each increment hands one index to one thread, so no i is worked twice and a thread that
  // finishes early simply takes the next.
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  // hardware_concurrency() may return 0, which max raises to 1. With 2 items on 8 cores the result
  // is 2: one helper and this thread.
  const auto threads = std::min<std::size_t>({count, std::max(1u, std::thread::hardware_concurrency()), maxSearchThreads});
  // Declared after next, so the helpers are joined by their destructors before next and work,
  // which they use by reference, go away. That join also means all work is done when shareOut
  // returns.
  std::vector<std::jthread> helpers;
  for (std::size_t i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(run);
    } catch (const std::system_error&) {
      break;  // fewer helpers; this thread does the rest
    }
  }
  run();
}

}  // namespace

// foldedQuery_ is made from options_, not from the moved-from parameter, so options_ must stay
// declared before it in the class.
NotebookListing::NotebookListing(const NotebookIndex& index, std::vector<std::string> sortedDayKeys, Options options)
    : index_(index),
      sortedDayKeys_(std::move(sortedDayKeys)),
      options_(std::move(options)),
      foldedQuery_(NotebookIndex::fold(options_.searchText)) {}

std::vector<std::size_t> NotebookListing::filtered(std::span<const NotebookIndex::Entry> entries) const {
  std::vector<std::size_t> kept;
  // Without a search the positions are simply 0 to n - 1; the index is not asked, so its folded
  // texts need not be attached.
  if (options_.searchText.empty()) {
    kept.resize(entries.size());
    std::iota(kept.begin(), kept.end(), std::size_t{0});
    return kept;
  }
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (index_.matches(entries[i], foldedQuery_)) kept.push_back(i);
  return kept;
}

std::vector<std::size_t> NotebookListing::filteredEntries(std::string_view dayKey) const {
  return filtered(index_.day(dayKey));
}

std::vector<std::string> NotebookListing::filteredDayKeys() const {
  if (options_.searchText.empty()) return sortedDayKeys_;
  std::vector<std::string> keys;
  for (const std::string& key : sortedDayKeys_)
    if (!filteredEntries(key).empty()) keys.push_back(key);
  return keys;
}

std::vector<std::size_t> NotebookListing::sorted(std::span<const NotebookIndex::Entry> entries,
                                                 std::vector<std::size_t> positions) const {
  auto time = [&](std::size_t i) { return entries[i].timestamp; };
  auto earlier = [&](std::size_t a, std::size_t b) { return time(a) < time(b); };
  // Entries are mostly stored in the order they were saved: a day already
  // in strictly rising order needs no sorting, only reversing for newest
  // first (no two share a timestamp, so no tie loses its order).
  const bool rising = std::adjacent_find(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
                        // Equal times count as not rising and so go to a stable sort: b and c both
                        // at 50 stay b, c for newest first, where a reversal would give c, b.
                        return !earlier(a, b);
                      }) == positions.end();
  if (options_.sortOrder == NotebookSortOrder::oldestFirst) {
    if (!rising) std::stable_sort(positions.begin(), positions.end(), earlier);
  } else if (rising) {
    std::reverse(positions.begin(), positions.end());
  } else {
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) { return time(a) > time(b); });
  }
  // Must follow the sort by time; being stable, it keeps that order inside both groups. Newest
  // first d, b, c, a with d and a highlighted becomes d, a, b, c.
  if (options_.highlightsOnTop)
    std::stable_partition(positions.begin(), positions.end(), [&](std::size_t i) { return entries[i].isHighlighted; });
  return positions;
}

std::vector<std::size_t> NotebookListing::sortedEntries(std::string_view dayKey) const {
  return sorted(index_.day(dayKey), filteredEntries(dayKey));
}

std::vector<std::string> NotebookListing::displayedDayKeys() const {
  // The search text plays no part here: today's key stays even when none of its entries match.
  if (options_.showTodayOnly) return {options_.todayKey};
  return filteredDayKeys();
}

NotebookListing::Snapshot NotebookListing::snapshot() const {
  // Each day is looked up and filtered once, for the sidebar and the list.
  struct Day {
    std::span<const NotebookIndex::Entry> entries;
    std::vector<std::size_t> kept;
  };
  std::vector<Day> days;
  days.reserve(sortedDayKeys_.size());
  std::size_t total = 0;
  for (const std::string& key : sortedDayKeys_) {
    days.push_back({index_.day(key), {}});
    total += days.back().entries.size();
  }
  // Each call writes only its own day's kept, and days no longer grows, so the calls can run on
  // several threads without a lock.
  auto filterDay = [&](std::size_t i) { days[i].kept = filtered(days[i].entries); };
  if (!options_.searchText.empty() && total >= parallelSearchEntries) {
    shareOut(days.size(), filterDay);
  } else {
    for (std::size_t i = 0; i < days.size(); ++i) filterDay(i);
  }

  const bool searching = !options_.searchText.empty();
  Snapshot snapshot;
  snapshot.sidebar.reserve(days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    // Only a search drops empty days; otherwise a day without entries is listed with count 0. The
    // sections loop below needs the same test to list the same days.
    if (searching && days[i].kept.empty()) continue;
    snapshot.sidebar.push_back({sortedDayKeys_[i], days[i].kept.size()});
  }
  if (options_.showTodayOnly) {
    // Looked up afresh because today may be absent from sortedDayKeys_; an unknown day gives an
    // empty span and so an empty section.
    const auto today = index_.day(options_.todayKey);
    snapshot.sections.push_back({options_.todayKey, sorted(today, filtered(today))});
    return snapshot;
  }
  snapshot.sections.reserve(snapshot.sidebar.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (searching && days[i].kept.empty()) continue;
    // Moving kept out empties it, which is fine only because the sidebar has already taken its
    // size and this loop tests it before the move.
    snapshot.sections.push_back({sortedDayKeys_[i], sorted(days[i].entries, std::move(days[i].kept))});
  }
  return snapshot;
}

std::string NotebookListing::entryCountText(std::size_t count) { return std::to_string(count) + " entries"; }

}  // namespace wf
