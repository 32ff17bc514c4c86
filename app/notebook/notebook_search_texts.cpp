#include "app/notebook/notebook_search_texts.h"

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

NotebookSearchTexts::NotebookSearchTexts(NotebookStore& store) : NotebookSearchTexts(store.entries()) {
  following_ = store.observeChanges([this, &store](const NotebookChange& change) { follow(store.entries(), change); });
}

std::string NotebookSearchTexts::fold(std::string_view text) { return nfc(lowercased(text)); }

NotebookSearchTexts::Entry NotebookSearchTexts::folded(const NotebookEntry& entry) {
  Entry e;
  e.folded = fold(entry.text);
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
  switch (change.kind) {
    case NotebookChange::Kind::added:
      days_[change.day].push_back(folded(days.at(change.day).at(change.position)));
      return;
    case NotebookChange::Kind::changed:
      days_.at(change.day).at(change.position) = folded(days.at(change.day).at(change.position));
      return;
    case NotebookChange::Kind::removed: {
      auto day = days_.find(change.day);
      if (change.dayRemoved) {
        days_.erase(day);
        return;
      }
      day->second.erase(day->second.begin() + static_cast<std::ptrdiff_t>(change.position));
      return;
    }
  }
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
