#pragma once
// Folder watching with inotify: one kernel watch per listed folder, no
// recursion (a folder's sub-folders are not entered; their creation,
// renaming and removal are changes of the folder). The folders given are
// taken as they are, so a listed symbolic link to a folder watches that
// folder. A listed folder that is removed (or renamed away) and then made
// again at its path is watched again as soon as its parent reports the name
// made: the parent of every listed folder is watched for that alone. The
// kernel's events are read when Qt's event loop says the inotify
// descriptor is readable; the report then goes through the main queue: the
// first change after a quiet spell is reported on the next turn, later ones
// are gathered until the latency has passed since the last report and then
// reported once.
//
// Main thread only (the descriptor is watched by the main thread's event
// loop); needs a QCoreApplication.
#include "platform/directory_watcher.h"
#include "platform/main_queue.h"

namespace wf {

class InotifyDirectoryWatcher : public DirectoryWatcher {
 public:
  struct Options {
    double latency = 0.3;
  };

  explicit InotifyDirectoryWatcher(MainQueue& mainQueue) : InotifyDirectoryWatcher(mainQueue, Options{}) {}
  InotifyDirectoryWatcher(MainQueue& mainQueue, Options options) : mainQueue_(mainQueue), options_(options) {}

  std::unique_ptr<Watch> watch(std::vector<std::string> paths, std::function<void()> onChange) override;

 private:
  MainQueue& mainQueue_;
  Options options_;
};

}  // namespace wf
