#include "platform/linux/inotify_directory_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/base/diagnostics.h"

namespace wf {

namespace {

// Changes of the folder's direct entries and of the folder itself. A
// sub-folder's entry events (IN_ISDIR) count; what happens inside it is not
// reported to this watch.
constexpr std::uint32_t folderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// What queued reports share with the watch; a report that finds the watch
// stopped does nothing.
struct Reporter {
  std::function<void()> onChange;
  bool stopped = false;
  bool windowOpen = false;  // a report went out less than the latency ago
  bool pending = false;     // changes arrived since
  WorkItem windowEnd;
};

// Ends the window `latency` from now: gathered changes are reported in one
// go and open the next window; without any, the watch is quiet again.
void scheduleWindowEnd(const std::shared_ptr<Reporter>& reporter, MainQueue& queue, double latency) {
  std::weak_ptr<Reporter> weak = reporter;
  reporter->windowEnd = queue.asyncAfter(latency, [weak, &queue, latency] {
    auto reporter = weak.lock();
    if (!reporter || reporter->stopped) return;
    if (!reporter->pending) {
      reporter->windowOpen = false;
      return;
    }
    reporter->pending = false;
    scheduleWindowEnd(reporter, queue, latency);
    reporter->onChange();  // may destroy the watch; `reporter` stays valid
  });
}

class InotifyWatch : public DirectoryWatcher::Watch {
 public:
  InotifyWatch(std::vector<std::string> paths, std::function<void()> onChange, MainQueue& queue,
               InotifyDirectoryWatcher::Options options)
      : Watch(std::move(paths)), queue_(queue), options_(options), reporter_(std::make_shared<Reporter>()) {
    reporter_->onChange = std::move(onChange);
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
      logLine(std::string("Folder watching unavailable: ") + std::strerror(errno));
      return;
    }
    // A folder that cannot be watched (missing, not a folder) is left out.
    for (const auto& path : this->paths()) inotify_add_watch(fd_, path.c_str(), folderEvents);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
  }

  ~InotifyWatch() override {
    reporter_->stopped = true;
    reporter_->windowEnd.cancel();
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void readEvents() {
    alignas(inotify_event) char buffer[16384];
    bool changed = false;
    for (;;) {
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // drained (EAGAIN), or nothing more to read
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        p += sizeof(inotify_event) + event->len;
        // The kernel drops a watch whose folder went (IN_IGNORED, after
        // IN_DELETE_SELF); that alone is no change of its own.
        if (!(event->mask & IN_IGNORED)) changed = true;
      }
    }
    if (changed) noteChange();
  }

  void noteChange() {
    if (reporter_->windowOpen) {
      reporter_->pending = true;
      return;
    }
    reporter_->windowOpen = true;
    std::weak_ptr<Reporter> weak = reporter_;
    queue_.async([weak] {
      auto reporter = weak.lock();
      if (reporter && !reporter->stopped) reporter->onChange();
    });
    scheduleWindowEnd(reporter_, queue_, options_.latency);
  }

  MainQueue& queue_;
  InotifyDirectoryWatcher::Options options_;
  std::shared_ptr<Reporter> reporter_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<DirectoryWatcher::Watch> InotifyDirectoryWatcher::watch(std::vector<std::string> paths,
                                                                        std::function<void()> onChange) {
  return std::make_unique<InotifyWatch>(std::move(paths), std::move(onChange), mainQueue_, options_);
}

}  // namespace wf
