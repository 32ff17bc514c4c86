#pragma once
// What the notebook window lists by, made for a notebook instead of for
// every keystroke: each entry's time and highlight (read in a compact array
// rather than from the entries themselves), and, once a search needs them,
// where its folded search texts are (NotebookSearchTexts, made once for the
// notebook and kept current by the store, so a new window folds nothing).
//
// The index is parallel to the notebook it was made from, day by day and
// position by position; make a new one when the notebook changes.
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_file.h"
#include "app/notebook/notebook_search_texts.h"

namespace wf {

class NotebookIndex {
 public:
  struct Entry {
    double timestamp = 0;
    bool isHighlighted = false;
    // Its folded texts, once the index uses them.
    const NotebookSearchTexts::Entry* texts = nullptr;
  };

  NotebookIndex() = default;
  // Every entry's time and highlight.
  explicit NotebookIndex(const NotebookDays& days);

  // Finds each entry's folded texts in `texts`, made from the same notebook
  // as the index; they must outlive its use. Done once, later calls do
  // nothing.
  void useSearchTexts(const NotebookSearchTexts& texts);
  bool hasFoldedTexts() const { return folded_; }

  // A text as a search folds it: lower-cased, then NFC.
  static std::string fold(std::string_view text) { return NotebookSearchTexts::fold(text); }

  // A day's entries in the day's order; empty for a day the index does not
  // know.
  std::span<const Entry> day(std::string_view dayKey) const;

  // Whether `entry` matches the search text `foldedQuery` (made by fold);
  // the empty text matches every entry. Needs the folded texts.
  bool matches(const Entry& entry, std::string_view foldedQuery) const;

 private:
  std::vector<Entry> entries_;
  // Each day's first entry and count.
  std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> days_;
  bool folded_ = false;
};

}  // namespace wf
