#include "app/notebook/notebook_search_texts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "app/notebook/notebook_store.h"
#include "platform/base/search_fold.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// The texts an entry is searched in, in the order they are folded.
struct SearchedTexts {
  explicit SearchedTexts(const NotebookEntry& entry) : text(entry.text) {
    if (!entry.source) return;
    hasAppName = true;
    appName = entry.source->appName;
    if (entry.source->url) {
      hasURL = true;
      url = *entry.source->url;
    }
  }
  std::size_t bytes() const { return text.size() + appName.size() + url.size(); }

  std::string_view text, appName, url;
  bool hasAppName = false;
  bool hasURL = false;
};

// Folds plain texts at `out` (room for their bytes) in one pass, noting
// where each begins; false when one of them needs the full rules.
bool foldInPlace(const SearchedTexts& texts, char* out, NotebookSearchTexts::Entry& entry) {
  entry.appName = static_cast<std::uint32_t>(texts.text.size());
  entry.url = static_cast<std::uint32_t>(entry.appName + texts.appName.size());
  entry.hasAppName = texts.hasAppName;
  entry.hasURL = texts.hasURL;
  return lowercasedNfcInPlace(texts.text, out) && lowercasedNfcInPlace(texts.appName, out + entry.appName) &&
         lowercasedNfcInPlace(texts.url, out + entry.url);
}

}  // namespace

namespace {

// The bytes of the texts a fold of many entries has still to write, this
// entry's included: they size its next block, so that no block is larger
// than what there is to write.
struct Folding {
  explicit Folding(const std::vector<std::pair<std::string_view, const std::vector<NotebookEntry>*>>& days) {
    for (const auto& day : days)
      for (const NotebookEntry& entry : *day.second) bytesLeft += SearchedTexts(entry).bytes();
  }
  std::size_t bytesLeft = 0;
};

// Folds a day's entries into `blocks`, or on their own where their texts
// need the full rules.
std::vector<NotebookSearchTexts::Entry> foldDay(const std::vector<NotebookEntry>& entries, TextArena& blocks,
                                                Folding& folding) {
  std::vector<NotebookSearchTexts::Entry> folded;
  folded.reserve(entries.size());
  for (const NotebookEntry& entry : entries) {
    const SearchedTexts texts(entry);
    NotebookSearchTexts::Entry e;
    if (foldInPlace(texts, blocks.room(texts.bytes(), folding.bytesLeft), e)) {
      e.folded = blocks.keep(texts.bytes());
      folded.push_back(std::move(e));
    } else {
      folded.push_back(NotebookSearchTexts::folded(entry));
    }
    folding.bytesLeft -= texts.bytes();
  }
  return folded;
}

std::size_t entryCount(const std::vector<std::pair<std::string_view, const std::vector<NotebookEntry>*>>& days) {
  std::size_t count = 0;
  for (const auto& day : days) count += day.second->size();
  return count;
}

}  // namespace

// Days folded ahead by the pool, or by the main thread when it needs them
// before the pool has begun: whichever takes the share first folds it.
struct NotebookSearchTexts::Share {
  Days days;
  std::vector<std::vector<Entry>> folded;
  TextArena blocks;
  std::atomic<bool> taken = false;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;

  // Folds the share unless another thread has taken it; true if this one did.
  bool foldIfFree() {
    if (taken.exchange(true)) return false;
    Folding folding(days);
    folded.reserve(days.size());
    for (const auto& day : days) folded.push_back(foldDay(*day.second, blocks, folding));
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    finished.notify_all();
    return true;
  }

  // Folds the share here unless another thread has taken it, then waits
  // for that one.
  void await() {
    if (!foldIfFree()) waitForOther();
  }

  // Leaves a share no thread has begun; waits for one that has.
  void abandon() {
    if (taken.exchange(true)) waitForOther();
  }

 private:
  void waitForOther() {
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return done; });
  }
};

NotebookSearchTexts::NotebookSearchTexts(const NotebookDays& days) {
  Days all;
  for (const auto& [key, entries] : days) all.emplace_back(key, &entries);
  foldDays(all);
}

NotebookSearchTexts::NotebookSearchTexts(NotebookStore& store) : store_(&store) {
  following_ = store.observeChanges([this, &store](const NotebookChange& change) { follow(store.entries(), change); });
  // The pool reads the entries as they are: a change waits for it.
  joinBeforeChanges_ = store.onWillChange([this] { joinAhead(); });
}

NotebookSearchTexts::~NotebookSearchTexts() {
  // No share reads the store's entries after they are gone.
  for (const auto& share : ahead_) share->abandon();
}

NotebookSearchTexts::Days NotebookSearchTexts::unfolded(std::size_t entries) const {
  Days days;
  std::size_t count = 0;
  for (const auto& [key, dayEntries] : store_->entries()) {
    if (count >= entries) break;
    if (days_.contains(key)) continue;
    days.emplace_back(key, &dayEntries);
    count += dayEntries.size();
  }
  return days;
}

bool NotebookSearchTexts::foldSome(std::size_t entries) {
  if (!store_) return true;
  joinAhead();
  foldDays(unfolded(entries));
  return isComplete();
}

void NotebookSearchTexts::foldDays(const Days& days) {
  Folding folding(days);
  for (const auto& [key, entries] : days)
    days_.insert_or_assign(std::string(key), foldDay(*entries, blocks_, folding));
}

void NotebookSearchTexts::foldAhead(BackgroundQueues& pool) {
  if (!store_ || aheadUnderWay_ || isComplete()) return;
  Days days = unfolded(SIZE_MAX);
  const std::size_t total = entryCount(days);
  if (total == 0) return;
  // A few shares of about equal entries, each a run of whole days.
  const std::size_t shares = std::clamp<std::size_t>(total / aheadShareEntries, 1, aheadShares);
  const std::size_t perShare = (total + shares - 1) / shares;
  std::size_t begin = 0;
  while (begin < days.size()) {
    auto share = std::make_shared<Share>();
    std::size_t count = 0;
    for (; begin < days.size() && count < perShare; ++begin) {
      share->days.push_back(days[begin]);
      count += days[begin].second->size();
    }
    ahead_.push_back(share);
    pool.asyncGlobal(QualityOfService::userInitiated, [share] { share->foldIfFree(); });
  }
  aheadUnderWay_ = true;
}

void NotebookSearchTexts::joinAhead() {
  if (!aheadUnderWay_) return;
  aheadUnderWay_ = false;
  for (const auto& share : ahead_) {
    share->await();
    for (std::size_t i = 0; i < share->days.size(); ++i)
      days_.insert_or_assign(std::string(share->days[i].first), std::move(share->folded[i]));
    // Its blocks stay, with the texts in them.
    share->days.clear();
    share->folded.clear();
  }
}

void NotebookSearchTexts::foldAll() { foldSome(SIZE_MAX); }

bool NotebookSearchTexts::isComplete() const {
  // Only days of the notebook are folded (a day that goes is forgotten).
  return !store_ || days_.size() == store_->entries().size();
}

std::size_t NotebookSearchTexts::capacity() const {
  std::size_t total = blocks_.capacity();
  // A share under way is still writing its blocks.
  if (!aheadUnderWay_)
    for (const auto& share : ahead_) total += share->blocks.capacity();
  return total;
}

std::string NotebookSearchTexts::fold(std::string_view text) { return lowercasedNfc(text); }

NotebookSearchTexts::Entry NotebookSearchTexts::folded(const NotebookEntry& entry) {
  const SearchedTexts texts(entry);
  Entry e;
  e.own = std::make_unique_for_overwrite<char[]>(texts.bytes());
  if (foldInPlace(texts, e.own.get(), e)) {
    e.folded = std::string_view(e.own.get(), texts.bytes());
    return e;
  }
  std::string all = fold(texts.text);
  e.appName = static_cast<std::uint32_t>(all.size());
  all += fold(texts.appName);
  e.url = static_cast<std::uint32_t>(all.size());
  all += fold(texts.url);
  e.own = std::make_unique_for_overwrite<char[]>(all.size());
  all.copy(e.own.get(), all.size());
  e.folded = std::string_view(e.own.get(), all.size());
  return e;
}

void NotebookSearchTexts::follow(const NotebookDays& days, const NotebookChange& change) {
  // A day not folded yet is folded later as it is then, except a day the
  // change begins: folded now, texts once whole stay whole, and a window
  // opened after a note on a new day folds nothing ahead.
  const bool begun = change.kind == NotebookChange::Kind::added && days.at(change.day).size() == 1;
  if (!begun && !days_.contains(change.day)) return;
  followChange(days_, change, [&] { return folded(days.at(change.day).at(change.position)); });
}

const std::vector<NotebookSearchTexts::Entry>* NotebookSearchTexts::day(std::string_view key) const {
  auto found = days_.find(key);
  return found == days_.end() ? nullptr : &found->second;
}

bool NotebookSearchTexts::matches(const Entry& entry, std::string_view foldedQuery) {
  if (foldedQuery.empty()) return true;
  const std::string_view texts = entry.folded;
  if (containsInNfc(texts.substr(0, entry.appName), foldedQuery)) return true;
  if (entry.hasAppName && containsInNfc(texts.substr(entry.appName, entry.url - entry.appName), foldedQuery))
    return true;
  return entry.hasURL && containsInNfc(texts.substr(entry.url), foldedQuery);
}

}  // namespace wf
