#pragma once
// What the notebook window's search compares: for every entry its text and
// its source's application name and address, lower-cased (full Unicode, no
// locale) and in NFC, made once for a notebook instead of for every
// keystroke. The comment and the bundle identifier are not searched.
//
// An entry matches a search text when one of its three folded texts holds
// the folded search text as whole characters, canonically equivalent
// sequences counting as equal and nothing else folded (platform/base/text.h,
// contains): "e" does not find "é", "é" written with a combining accent finds
// the precomposed one. The search text is not trimmed.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_file.h"

namespace wf {

class NotebookSearchIndex {
 public:
  // One entry's searched texts, folded.
  struct Entry {
    std::string text;
    std::optional<std::string> appName;
    std::optional<std::string> url;
  };

  NotebookSearchIndex() = default;
  // Folds every entry of `days`, parallel to them: day by day, position by
  // position.
  explicit NotebookSearchIndex(const NotebookDays& days);

  // A text as the index holds it: lower-cased, then NFC.
  static std::string fold(std::string_view text);

  // The folded entries of a day, in the day's order; null for a day the
  // index does not know.
  const std::vector<Entry>* day(std::string_view dayKey) const;

  // Whether `entry` matches the search text `foldedQuery` (made by fold);
  // the empty text matches every entry.
  static bool matches(const Entry& entry, std::string_view foldedQuery);

 private:
  std::map<std::string, std::vector<Entry>, std::less<>> days_;
};

}  // namespace wf
