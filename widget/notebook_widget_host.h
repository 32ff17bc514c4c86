#pragma once
// What the system's widget host does for the widget on Linux, where there is
// none: asks the provider for a timeline, shows its entry, and asks again
// once the timeline's reload date has passed or as soon as a watched folder
// reports a change (the notebook file and the shared defaults both live in
// the app group's container, and the application replaces them there).
//
// A watched folder that does not exist yet, or is replaced, is watched anew
// at the next rebuild; the folder above the container is watched as well so
// that the container's creation is noticed at once.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/published.h"
#include "platform/directory_watcher.h"
#include "platform/main_queue.h"
#include "widget/notebook_widget_provider.h"
#include "widget/widget_family.h"

namespace wf {

class NotebookWidgetHost {
 public:
  struct Services {
    MainQueue& mainQueue;
    DirectoryWatcher& directoryWatcher;
  };
  struct Options {
    WidgetFamily family = WidgetFamily::systemMedium;
    // Folders whose changes rebuild the timeline.
    std::vector<std::string> watchedFolders;
    // Runs before each timeline is built, so that what the provider reads
    // is what the files hold now (the shared defaults are read again).
    std::function<void()> willRebuild;
  };

  // Builds the first timeline at once.
  NotebookWidgetHost(Services services, const NotebookWidgetProvider& provider, Options options);
  ~NotebookWidgetHost();
  NotebookWidgetHost(const NotebookWidgetHost&) = delete;
  NotebookWidgetHost& operator=(const NotebookWidgetHost&) = delete;

  // The entry shown now.
  Published<NotebookTimelineEntry>& entry() { return entry_; }

  // Asks for a new timeline now, as the application's reload request does.
  void reloadTimeline();

 private:
  struct FolderIdentity;
  std::vector<std::optional<FolderIdentity>> folderIdentities() const;
  void watchFoldersIfChanged();

  Services services_;
  const NotebookWidgetProvider& provider_;
  Options options_;
  Published<NotebookTimelineEntry> entry_;
  std::unique_ptr<DirectoryWatcher::Watch> watch_;
  std::vector<std::optional<FolderIdentity>> watchedIdentities_;
  WorkItem nextReload_;
};

}  // namespace wf
