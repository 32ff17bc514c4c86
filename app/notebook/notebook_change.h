#pragma once
// One change of the notebook as the store made it, for what keeps something
// per entry beside the store (search texts, the bridge's listing) and
// follows it entry by entry instead of looking at the whole notebook again.
#include <cstddef>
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
  // removed: the day went with its last entry.
  bool dayRemoved = false;
};

}  // namespace wf
