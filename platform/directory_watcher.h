#pragma once
// Watches folders, each on its own: a watched folder reports changes to its
// direct entries (a file written, created, renamed or removed; a sub-folder
// created, renamed or removed) and to itself, never changes inside its
// sub-folders. Whoever needs a sub-folder watched lists it too. A watched
// folder that is removed and made again at its path is watched again. Bursts of
// changes are gathered: the first change after a quiet spell is reported at
// once, later ones within the watcher's latency (0.3 s) are reported
// together at its end. The report carries no detail; whoever listens looks
// again at what it cares about.
//
// Main thread only: watches are made there and `onChange` runs there.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wf {

class DirectoryWatcher {
 public:
  // A running watch. Destroying it stops it: `onChange` never runs after
  // that, even for changes already noticed.
  class Watch {
   public:
    virtual ~Watch() = default;
    // The folders as given to watch().
    const std::vector<std::string>& paths() const { return paths_; }

   protected:
    explicit Watch(std::vector<std::string> paths) : paths_(std::move(paths)) {}

   private:
    std::vector<std::string> paths_;
  };

  virtual ~DirectoryWatcher() = default;

  // Starts watching `paths` (folders). A folder that cannot be watched (it
  // does not exist, or is not a folder) is left out silently; the watch
  // then reports changes of the others only.
  virtual std::unique_ptr<Watch> watch(std::vector<std::string> paths, std::function<void()> onChange) = 0;
};

}  // namespace wf
