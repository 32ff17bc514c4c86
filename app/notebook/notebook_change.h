#pragma once
// One change of the notebook as the store made it, for what keeps something
// per entry beside the store (search texts, the bridge's listing, the file's
// pieces) and follows it entry by entry instead of looking at the whole
// notebook again.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace wf {

struct NotebookChange {
  enum class Kind {
    added,    // a new entry at the end of its day (a new day when it was the first)
    changed,  // the entry at `position` is another now
    removed   // the entry at `position` is gone (and its day with it when it was the last)
  };
  Kind kind = Kind::added;
  std::string day;
  std::size_t position = 0;
};

// Makes `change` in `mirror`, which keeps one item per entry beside the
// store's days: a map from day key to what `itemsOf` gives as the day's
// items in the day's order. `made()` is the item of the entry added or
// changed. A day whose last item goes is removed with it, as the store
// removes the day; an entry that is not there is a fault of the follower.
template <class Mirror, class Made, class ItemsOf = std::identity>
void followChange(Mirror& mirror, const NotebookChange& change, Made&& made, ItemsOf itemsOf = {}) {
  switch (change.kind) {
    case NotebookChange::Kind::added:
      itemsOf(mirror[change.day]).push_back(made());
      return;
    case NotebookChange::Kind::changed:
      itemsOf(mirror.at(change.day)).at(change.position) = made();
      return;
    case NotebookChange::Kind::removed: {
      auto day = mirror.find(change.day);
      if (day == mirror.end()) throw std::out_of_range("followChange: no day " + change.day);
      auto& items = itemsOf(day->second);
      if (change.position >= items.size()) throw std::out_of_range("followChange: no entry in " + change.day);
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(change.position));
      if (items.empty()) mirror.erase(day);
      return;
    }
  }
}

}  // namespace wf
