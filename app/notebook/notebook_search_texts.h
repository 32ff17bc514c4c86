#pragma once
// The texts a notebook search looks in, folded once per entry (lower-cased
// with full Unicode rules and no locale, then NFC): the text and the
// source's application name and address. The comment and the bundle
// identifier are not searched.
//
// Folded for the whole notebook once (ahead on the pool while a window
// opens, or at once when a search needs them all), then kept current by
// the store's changes (one entry folded per change), so that every
// notebook window searches in the same texts instead of folding the
// notebook again.
// Parallel to the store's days, entry by entry. Folded together, the texts
// lie one after another in a few large blocks (a plain text folds in one
// pass straight into them); an entry folded on its own, or one whose texts
// need the full rules, holds its own.
//
// An entry matches a search text when one of its folded texts holds the
// folded search text as whole characters, canonically equivalent sequences
// counting as equal and nothing else folded (platform/base/text.h,
// contains): "e" does not find "é", "é" written with a combining accent
// finds the precomposed one. The search text is not trimmed.
//
// Main thread only, like the store; a search may read it from several
// threads at once while nothing changes. Folding ahead runs on the pool
// while the main thread goes on (a window opening): the pool only reads
// the store's entries, and what it folded joins these texts on the main
// thread when they are next asked for, or before the store changes. A
// share the pool has not begun by then is folded on the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_change.h"
#include "app/notebook/notebook_file.h"
#include "platform/base/published.h"
#include "platform/base/text_arena.h"
#include "platform/serial_queue.h"

namespace wf {

class NotebookStore;

class NotebookSearchTexts {
 public:
  // One entry's folded texts, one after the other: the text up to
  // `appName`, the name up to `url`, the address to the end.
  struct Entry {
    std::string_view folded;
    std::uint32_t appName = 0;
    std::uint32_t url = 0;
    bool hasAppName = false;
    bool hasURL = false;
    // Holds `folded` when the shared blocks do not.
    std::unique_ptr<char[]> own;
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
  // Begins folding every day not folded yet on `pool`, in a few shares
  // that run side by side; nothing when that is under way already. Its
  // days join by the next foldSome or foldAll.
  void foldAhead(BackgroundQueues& pool);
  // At most this many shares, each of at least about this many entries.
  static constexpr std::size_t aheadShares = 4;
  static constexpr std::size_t aheadShareEntries = 5000;
  bool isComplete() const;
  // Bytes of the blocks the texts folded together lie in, the shares'
  // included once they have joined.
  std::size_t capacity() const;
  NotebookSearchTexts(const NotebookSearchTexts&) = delete;
  NotebookSearchTexts& operator=(const NotebookSearchTexts&) = delete;
  ~NotebookSearchTexts();

  // A text as a search folds it: lower-cased, then NFC.
  static std::string fold(std::string_view text);
  // The entry's texts folded on their own.
  static Entry folded(const NotebookEntry& entry);

  // The folded texts of a day's entries, in the day's order; null for a day
  // the notebook does not have.
  const std::vector<Entry>* day(std::string_view key) const;

  // Whether the entry's texts hold `foldedQuery` (made by fold); the empty
  // text is held by every entry.
  static bool matches(const Entry& entry, std::string_view foldedQuery);

 private:
  void follow(const NotebookDays& days, const NotebookChange& change);
  using Days = std::vector<std::pair<std::string_view, const std::vector<NotebookEntry>*>>;
  struct Share;
  // The days not folded yet, in the notebook's order, until at least
  // `entries` entries.
  Days unfolded(std::size_t entries) const;
  // Folds the days given, in order, into the shared blocks.
  void foldDays(const Days& days);
  // Takes in what was folded ahead, folding here what the pool has not
  // begun and waiting for what it has.
  void joinAhead();

  std::map<std::string, std::vector<Entry>, std::less<>> days_;
  TextArena blocks_;
  // Shares folded ahead: under way, then kept for their blocks.
  std::vector<std::shared_ptr<Share>> ahead_;
  bool aheadUnderWay_ = false;
  Subscription joinBeforeChanges_;
  // The notebook followed; null for texts folded from given days.
  const NotebookStore* store_ = nullptr;
  Subscription following_;
};

}  // namespace wf
