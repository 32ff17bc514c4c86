#include "platform/linux/child_watcher.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>

#include "platform/child_process.h"

namespace wf {

ChildWatcher::ChildWatcher() : turns_(std::make_unique<QObject>()) {}

ChildWatcher::~ChildWatcher() {
  turns_.reset();
  for (auto& [pid, watch] : watches_) {
    watch.notifier.reset();
    ::close(watch.pidfd);
    reapInBackground(pid);
  }
}

std::expected<pid_t, SystemError> ChildWatcher::start(const std::string& path,
                                                      const std::vector<std::string>& arguments, Ended ended) {
  // A session of its own, as a detached start gives: what the child starts
  // outlives a hang-up or interrupt from the terminal we were started in.
  auto pid = spawnChild(path, arguments, {}, ChildSession::itsOwn);
  if (!pid) return pid;
  const pid_t child = *pid;
  // By its system call: glibc's wrapper is new, and its header of 2.36 is
  // not C++-ready.
  const int pidfd = int(::syscall(SYS_pidfd_open, child, 0));
  if (pidfd < 0) {
    reapInBackground(child);
    return child;
  }
  Watch& watch = watches_[child];
  watch.pidfd = pidfd;
  watch.ended = std::move(ended);
  watch.notifier = std::make_unique<QSocketNotifier>(pidfd, QSocketNotifier::Read);
  // A pidfd reads as ready once the child has exited. The child is reaped
  // in a turn of its own: its callback may run a modal loop, which must not
  // run inside the dispatch of the notifier it deletes.
  QObject::connect(watch.notifier.get(), &QSocketNotifier::activated, turns_.get(), [this, child] {
    watches_.at(child).notifier->setEnabled(false);
    QMetaObject::invokeMethod(turns_.get(), [this, child] { reap(child); }, Qt::QueuedConnection);
  });
  return child;
}

void ChildWatcher::reap(pid_t pid) {
  const auto found = watches_.find(pid);
  if (found == watches_.end()) return;
  const auto status = reapIfEnded(pid);
  if (status && !*status) {
    // Not ended after all: keep watching.
    found->second.notifier->setEnabled(true);
    return;
  }
  Watch watch = std::move(found->second);
  watches_.erase(found);
  watch.notifier.reset();
  ::close(watch.pidfd);
  // A child someone else reaped has no status to tell.
  if (status && watch.ended) watch.ended(**status);
}

}  // namespace wf
