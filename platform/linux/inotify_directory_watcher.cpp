#include "platform/linux/inotify_directory_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/base/diagnostics.h"
#include "platform/base/file_path.h"

namespace wf {

namespace {

// Changes of the folder's direct entries and of the folder itself. A
// sub-folder's entry events (IN_ISDIR) count; what happens inside it is not
// reported to this watch.
constexpr std::uint32_t folderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// What the parent of a listed folder is watched for: the folder's name made
// again there after the folder itself went.
constexpr std::uint32_t parentEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_MASK_ADD;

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
    for (const auto& path : this->paths()) {
      int wd = inotify_add_watch(fd_, path.c_str(), folderEvents);
      if (wd >= 0) folders_.push_back({path, lastPathComponent(path), wd, -1});
    }
    // The kernel watches a folder's inode, not its path: a folder removed and
    // made again would go unwatched. Its parent says when the name is back.
    for (auto& folder : folders_) {
      folder.parentWd = inotify_add_watch(fd_, parentFolder(folder.path).c_str(), parentEvents);
    }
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
        if (handle(*event)) changed = true;
      }
    }
    if (changed) noteChange();
  }

  // Whether the event is a change this watch reports.
  bool handle(const inotify_event& event) {
    bool change = false;
    for (auto& folder : folders_) {
      if (event.mask & IN_IGNORED) {
        // The kernel dropped a watch whose folder went (after IN_DELETE_SELF);
        // that alone is no change of its own.
        if (folder.wd == event.wd) folder.wd = -1;
        if (folder.parentWd == event.wd) folder.parentWd = -1;
        continue;
      }
      if (folder.wd == event.wd) change = true;
      // The name made again in the parent: a new folder there (a rename onto
      // the name may come before the old folder's own events).
      if (folder.parentWd == event.wd && (event.mask & (IN_CREATE | IN_MOVED_TO)) && event.len > 0 &&
          folder.name == event.name) {
        int wd = inotify_add_watch(fd_, folder.path.c_str(), folderEvents);
        if (wd >= 0 && wd != folder.wd) {
          folder.wd = wd;
          change = true;
        }
      }
    }
    return change;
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

  // A listed folder that could be watched, with the watch descriptors of
  // itself and of its parent (-1 once the kernel dropped them).
  struct Folder {
    std::string path;
    std::string name;
    int wd = -1;
    int parentWd = -1;
  };

  MainQueue& queue_;
  InotifyDirectoryWatcher::Options options_;
  std::shared_ptr<Reporter> reporter_;
  std::vector<Folder> folders_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<DirectoryWatcher::Watch> InotifyDirectoryWatcher::watch(std::vector<std::string> paths,
                                                                        std::function<void()> onChange) {
  return std::make_unique<InotifyWatch>(std::move(paths), std::move(onChange), mainQueue_, options_);
}

}  // namespace wf
