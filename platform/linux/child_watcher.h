#pragma once
// Children whose end the main thread hears of without waiting for it: each
// is started in a session of its own, watched through a pidfd on Qt's event
// loop, reaped as soon as it exits, and its status handed to its callback
// there, in a later turn. A child may outlive its use (an opener that waits
// on the browser it started): nothing here signals one. Children still
// running when the watcher goes (the window that asked is closed, the
// application quits) run on and are reaped by a thread of their own.
//
// Main thread only; needs a QCoreApplication.
#include <sys/types.h>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/process.h"

class QObject;
class QSocketNotifier;

namespace wf {

class ChildWatcher {
 public:
  using Ended = std::function<void(ExitStatus)>;

  ChildWatcher();
  ~ChildWatcher();
  ChildWatcher(const ChildWatcher&) = delete;
  ChildWatcher& operator=(const ChildWatcher&) = delete;

  // Starts `path` (argv only, no PATH search) and tells `ended` how it
  // ended. Where the kernel cannot watch it (no pidfd), the child is reaped
  // in the background and `ended` is never told, as for a child that runs
  // on. An error when it cannot start; `ended` is then never told either.
  [[nodiscard]] std::expected<pid_t, SystemError> start(const std::string& path,
                                                        const std::vector<std::string>& arguments, Ended ended);

  // How many children are watched now.
  std::size_t watching() const { return watches_.size(); }

 private:
  struct Watch {
    int pidfd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    Ended ended;
  };
  void reap(pid_t pid);

  std::map<pid_t, Watch> watches_;
  // Receives the turns that reap children; going, it takes the turns not
  // yet run with it.
  std::unique_ptr<QObject> turns_;
};

}  // namespace wf
