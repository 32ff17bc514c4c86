#include "widget/notebook_widget_host.h"

#include <sys/stat.h>

#include "platform/base/free_memory.h"

namespace wf {

struct NotebookWidgetHost::FolderIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

NotebookWidgetHost::NotebookWidgetHost(Services services, const NotebookWidgetProvider& provider, Options options)
    : services_(services), provider_(provider), options_(std::move(options)) {
  reloadTimeline();
}

NotebookWidgetHost::~NotebookWidgetHost() { nextReload_.cancel(); }

void NotebookWidgetHost::reloadTimeline() {
  nextReload_.cancel();
  watchFoldersIfChanged();
  if (options_.willRebuild) options_.willRebuild();
  NotebookTimeline timeline = provider_.timeline(options_.family);
  // The reload date is a moment on the wall clock: after the machine has
  // slept past it, the next timeline comes soon after waking.
  nextReload_ = services_.mainQueue.asyncAtWallTime(timeline.reloadDate, [this] { reloadTimeline(); });
  entry_.set(std::move(timeline.entries.front()));
  // Reading the notebook took memory for a moment; the widget runs on with
  // only the few entries it shows.
  returnFreeMemoryToSystem();
}

std::vector<std::optional<NotebookWidgetHost::FolderIdentity>> NotebookWidgetHost::folderIdentities() const {
  std::vector<std::optional<FolderIdentity>> identities;
  for (const std::string& folder : options_.watchedFolders) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
      identities.push_back(FolderIdentity{status.st_dev, status.st_ino});
    else
      identities.push_back(std::nullopt);
  }
  return identities;
}

void NotebookWidgetHost::watchFoldersIfChanged() {
  auto identities = folderIdentities();
  if (watch_ && identities == watchedIdentities_) return;
  watch_.reset();
  watchedIdentities_ = std::move(identities);
  // Reported on the main thread; the watch is ours, so it ends with us.
  watch_ = services_.directoryWatcher.watch(options_.watchedFolders, [this] { reloadTimeline(); });
}

}  // namespace wf
