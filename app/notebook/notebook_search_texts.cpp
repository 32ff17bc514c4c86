#include "app/notebook/notebook_search_texts.h"

#include <cstdint>

#include "app/notebook/notebook_store.h"
#include "platform/base/text.h"

namespace wf {

NotebookSearchTexts::NotebookSearchTexts(const NotebookDays& days) {
  for (const auto& [key, entries] : days) {
    std::vector<Entry>& folded = days_[key];
    folded.reserve(entries.size());
    for (const NotebookEntry& entry : entries) folded.push_back(NotebookSearchTexts::folded(entry));
  }
}

NotebookSearchTexts::NotebookSearchTexts(NotebookStore& store) : store_(&store) {
  following_ = store.observeChanges([this, &store](const NotebookChange& change) { follow(store.entries(), change); });
}

bool NotebookSearchTexts::foldSome(std::size_t entries) {
  if (!store_) return true;
  std::size_t folded = 0;
  for (const auto& [key, dayEntries] : store_->entries()) {
    if (folded >= entries) break;
    auto [day, added] = days_.try_emplace(key);
    if (!added) continue;
    day->second.reserve(dayEntries.size());
    for (const NotebookEntry& entry : dayEntries) day->second.push_back(NotebookSearchTexts::folded(entry));
    folded += dayEntries.size();
  }
  return isComplete();
}

void NotebookSearchTexts::foldAll() { foldSome(SIZE_MAX); }

bool NotebookSearchTexts::isComplete() const {
  // Only days of the notebook are folded (a day that goes is forgotten).
  return !store_ || days_.size() == store_->entries().size();
}

std::string NotebookSearchTexts::fold(std::string_view text) {
  std::string lowered = lowercased(text);
  // Mostly in NFC already: then kept as it is, not copied again.
  if (isNfc(lowered)) return lowered;
  return nfc(lowered);
}

NotebookSearchTexts::Entry NotebookSearchTexts::folded(const NotebookEntry& entry) {
  Entry e;
  e.folded = fold(entry.text);
  if (entry.source) {
    e.folded.reserve(e.folded.size() + entry.source->appName.size() +
                     (entry.source->url ? entry.source->url->size() : 0));
  }
  e.appName = static_cast<std::uint32_t>(e.folded.size());
  if (entry.source) {
    e.hasAppName = true;
    e.folded += fold(entry.source->appName);
  }
  e.url = static_cast<std::uint32_t>(e.folded.size());
  if (entry.source && entry.source->url) {
    e.hasURL = true;
    e.folded += fold(*entry.source->url);
  }
  return e;
}

void NotebookSearchTexts::follow(const NotebookDays& days, const NotebookChange& change) {
  // A day not folded yet is folded later as it is then.
  if (!days_.contains(change.day)) return;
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
