#pragma once
// The texts a notebook search looks in, folded once per entry (lower-cased
// with full Unicode rules and no locale, then NFC): the text and the
// source's application name and address. The comment and the bundle
// identifier are not searched.
//
// Folded for the whole notebook once (a day at a time, in idle moments or
// at once when a search needs them all), then kept current by the store's
// changes (one entry folded per change), so that every notebook window
// searches in the same texts instead of folding the notebook again.
// Parallel to the store's days, entry by entry.
//
// An entry matches a search text when one of its folded texts holds the
// folded search text as whole characters, canonically equivalent sequences
// counting as equal and nothing else folded (platform/base/text.h,
// contains): "e" does not find "é", "é" written with a combining accent
// finds the precomposed one. The search text is not trimmed.
//
// Main thread only, like the store; a search may read it from several
// threads at once while nothing changes.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_change.h"
#include "app/notebook/notebook_file.h"
#include "platform/base/published.h"

namespace wf {

class NotebookStore;

class NotebookSearchTexts {
 public:
  // One entry's folded texts, one after the other: the text up to
  // `appName`, the name up to `url`, the address to the end.
  struct Entry {
    std::string folded;
    std::uint32_t appName = 0;
    std::uint32_t url = 0;
    bool hasAppName = false;
    bool hasURL = false;
  };

  // Folds `days` at once; follows nothing.
  explicit NotebookSearchTexts(const NotebookDays& days);
  // Follows the store's changes; its days are folded by foldSome and
  // foldAll. The store must outlive this object.
  explicit NotebookSearchTexts(NotebookStore& store);

  // Folds whole days not folded yet, until at least `entries` more entries
  // are; true once every day is folded.
  bool foldSome(std::size_t entries);
  void foldAll();
  bool isComplete() const;
  NotebookSearchTexts(const NotebookSearchTexts&) = delete;
  NotebookSearchTexts& operator=(const NotebookSearchTexts&) = delete;

  // A text as a search folds it: lower-cased, then NFC.
  static std::string fold(std::string_view text);
  static Entry folded(const NotebookEntry& entry);

  // The folded texts of a day's entries, in the day's order; null for a day
  // the notebook does not have.
  const std::vector<Entry>* day(std::string_view key) const;

  // Whether the entry's texts hold `foldedQuery` (made by fold); the empty
  // text is held by every entry.
  static bool matches(const Entry& entry, std::string_view foldedQuery);

 private:
  void follow(const NotebookDays& days, const NotebookChange& change);

  std::map<std::string, std::vector<Entry>, std::less<>> days_;
  // The notebook followed; null for texts folded from given days.
  const NotebookStore* store_ = nullptr;
  Subscription following_;
};

}  // namespace wf
