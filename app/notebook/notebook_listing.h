#pragma once
// What the notebook window lists, derived from the notebook (through its
// index) and the window's choices (search text, sort order, pinning, today
// only) each time either changes; nothing of it is kept beyond that.
// Entries are named by their position in their day's array.
//
//   filteredEntries(day)  the entries of a day that pass the search, in
//                         stored order
//   filteredDayKeys       the days of the sidebar: every day, newest first,
//                         or while searching only the days with a match
//   sortedEntries(day)    filteredEntries by timestamp (stable, in both
//                         directions), highlighted first when pinned
//   displayedDayKeys      the list's sections: today's key alone while
//                         "today only" is on (whether or not it has
//                         entries), else filteredDayKeys; days stay newest
//                         first whatever the sort order
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_file.h"
#include "app/notebook/notebook_index.h"
#include "app/notebook/notebook_sort_order.h"

namespace wf {

class NotebookListing {
 public:
  struct Options {
    std::string searchText{};
    NotebookSortOrder sortOrder = NotebookSortOrder::newestFirst;
    bool highlightsOnTop = false;
    bool showTodayOnly = false;
    // Today's day key.
    std::string todayKey{};
  };

  // A day of the sidebar with the number of its entries that pass the search.
  struct SidebarDay {
    std::string key;
    std::size_t count = 0;
    friend bool operator==(const SidebarDay&, const SidebarDay&) = default;
  };
  // A section of the list: a day with its entries in the order shown (empty
  // for a day that shows nothing).
  struct Section {
    std::string key;
    std::vector<std::size_t> entries;
    friend bool operator==(const Section&, const Section&) = default;
  };
  // Everything the window shows, computed in one pass.
  struct Snapshot {
    std::vector<SidebarDay> sidebar;
    std::vector<Section> sections;
  };

  // `sortedDayKeys` is the store's (newest first); `index` is made from the
  // store's notebook, with its texts folded while the search text is not
  // empty. It must outlive the listing.
  NotebookListing(const NotebookIndex& index, std::vector<std::string> sortedDayKeys, Options options);

  std::vector<std::size_t> filteredEntries(std::string_view dayKey) const;
  std::vector<std::string> filteredDayKeys() const;
  std::vector<std::size_t> sortedEntries(std::string_view dayKey) const;
  std::vector<std::string> displayedDayKeys() const;

  Snapshot snapshot() const;

  // The header's count: "3 entries" (no singular form).
  static std::string entryCountText(std::size_t count);

  // From this many entries on, a search is shared out over a few threads
  // (the folded texts are only read).
  static constexpr std::size_t parallelSearchEntries = 20000;

 private:
  std::vector<std::size_t> filtered(std::span<const NotebookIndex::Entry> entries) const;
  std::vector<std::size_t> sorted(std::span<const NotebookIndex::Entry> entries,
                                  std::vector<std::size_t> positions) const;

  const NotebookIndex& index_;
  std::vector<std::string> sortedDayKeys_;
  Options options_;
  std::string foldedQuery_;
};

}  // namespace wf
