#pragma once
// What the notebook window lists by, kept per entry and made once for a
// notebook instead of for every keystroke: each entry's time and highlight
// (read in a compact array rather than from the entries themselves), and,
// once a search needs them, its searched texts folded (lower-cased with full
// Unicode rules and no locale, then NFC) into one contiguous buffer: the
// text and the source's application name and address. The comment and the
// bundle identifier are not searched.
//
// An entry matches a search text when one of its folded texts holds the
// folded search text as whole characters, canonically equivalent sequences
// counting as equal and nothing else folded (platform/base/text.h,
// contains): "e" does not find "é", "é" written with a combining accent
// finds the precomposed one. The search text is not trimmed.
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

namespace wf {

class NotebookIndex {
 public:
  struct Entry {
    double timestamp = 0;
    bool isHighlighted = false;
    bool hasAppName = false;
    bool hasURL = false;
    // Where its folded texts lie in the buffer (once folded): the text from
    // `text` to `appName`, the name to `url`, the address to `end`.
    std::size_t text = 0;
    std::size_t appName = 0;
    std::size_t url = 0;
    std::size_t end = 0;
  };

  NotebookIndex() = default;
  // Every entry's time and highlight.
  explicit NotebookIndex(const NotebookDays& days);

  // Folds the searched texts of `days`, the notebook the index was made
  // from; done once, later calls do nothing.
  void foldTexts(const NotebookDays& days);
  bool hasFoldedTexts() const { return folded_; }

  // A text as the index folds it: lower-cased, then NFC.
  static std::string fold(std::string_view text);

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
  std::string buffer_;
  bool folded_ = false;
};

}  // namespace wf
