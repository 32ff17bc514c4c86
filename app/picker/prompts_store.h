#pragma once
// The user's prompt folders: the list (stored in the user defaults as
// bookmarks), one scan result per folder, and all their prompts together.
//
// Scanning never runs on the main thread: a rescan resolves the bookmarks
// on the main thread, scans on the serial queue "com.wrenfold.prompts"
// with one file cache per folder (so unchanged files are not read again),
// and publishes the new results on the main queue. Rescans may overlap;
// they run and publish in the order they were asked for. Nothing is scanned
// until someone asks.
//
// Everything but the scan job is main-thread only. The job holds the store
// weakly: once the store is gone a pending job does nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/picker/prompt.h"
#include "app/picker/prompts_folder.h"
#include "platform/base/error.h"
#include "platform/base/folder_bookmark.h"
#include "platform/base/locale.h"
#include "platform/base/published.h"
#include "platform/base/uuid.h"
#include "platform/file_coordination.h"
#include "platform/main_queue.h"
#include "platform/serial_queue.h"
#include "platform/user_defaults.h"

namespace wf {

class PromptsStore {
 public:
  struct Services {
    // Holds "prompts.folders" (and, from earlier versions, "prompts.folder").
    UserDefaults& defaults;
    // Where results are published.
    MainQueue& mainQueue;
    // Makes the store's serial queue.
    BackgroundQueues& queues;
    // Every prompt file is read through it.
    FileCoordination& coordination = FileCoordination::passThrough();
    // Prompts are sorted for this locale.
    Locale sortLocale = Locale::current();
  };

  using Results = std::map<Uuid, PromptsFolderResult>;
  using Completion = std::function<void(const std::vector<Prompt>&)>;

  static constexpr std::string_view foldersKey = "prompts.folders";
  // The single folder of an earlier version; moved into the list once.
  static constexpr std::string_view legacyFolderKey = "prompts.folder";
  static constexpr std::string_view queueLabel = "com.wrenfold.prompts";

  // Loads the list. An undecodable stored list is kept under the backup key
  // and counts as absent.
  explicit PromptsStore(Services services);
  ~PromptsStore();
  PromptsStore(const PromptsStore&) = delete;
  PromptsStore& operator=(const PromptsStore&) = delete;

  // ---- Published state ----

  // The listed folders in the user's order.
  const std::vector<PromptsFolder>& folders() const { return folders_.value(); }
  Subscription observeFolders(std::function<void(const std::vector<PromptsFolder>&)> handler) {
    return folders_.subscribe(std::move(handler));
  }
  // The last scan's result per folder id; empty until the first rescan
  // completes, then replaced as a whole by each one.
  const Results& results() const { return results_.value(); }
  Subscription observeResults(std::function<void(const Results&)> handler) {
    return results_.subscribe(std::move(handler));
  }
  // Fires before every change of either.
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  // ---- Operations ----
  // Ids and folders are taken by value: a caller may pass one that lives in
  // folders(), which these operations replace.

  // Resolves every folder now, scans them on the queue, then on the main
  // queue replaces `results` and calls `completion` with allPrompts().
  // Returns at once.
  void rescan(Completion completion = nullptr);

  // Lists the folder at `path` unless it is listed already (compared with
  // links resolved, against the folders that are reachable now). Fails with
  // the bookmark's error, changing nothing. Does not rescan.
  [[nodiscard]] std::expected<void, SystemError> addFolder(const std::string& path);

  // Gives the folder `id` the location `path` after the user chose it again;
  // when another listed folder already is that location, the folder `id` is
  // removed instead. Fails with the bookmark's error, changing nothing. Does
  // not rescan.
  [[nodiscard]] std::expected<void, SystemError> replaceFolder(Uuid id, const std::string& path);

  // Removes the folder and its result at once.
  void removeFolder(Uuid id);

  // The list in a new order (the Prompts settings): published and saved.
  void setFolders(std::vector<PromptsFolder> folders);

  // Writes the list to "prompts.folders".
  void save();

  // The prompts of every listed folder's result, in list order, concatenated
  // (equal prompts of two folders both stay).
  std::vector<Prompt> allPrompts() const;

  // The folder's state now. Fresh bookmark data that resolving produced is
  // stored at once (updateBookmark).
  FolderBookmark::State resolveFolder(PromptsFolder folder);
  // Puts `data` into the first folder with `id`, publishes and saves;
  // nothing when no folder has the id.
  void updateBookmark(FolderBookmark::Data data, Uuid id);

 private:
  struct Core;
  struct ScanRequest {
    Uuid id;
    // The resolved folder; none when stale.
    std::optional<std::string> path;
    // The path the bookmark recorded.
    std::optional<std::string> recordedPath;
  };

  static void scanFolders(const std::shared_ptr<Core>& core, const std::vector<ScanRequest>& requests,
                          Completion completion);
  void publishResults(Results results, const Completion& completion);
  void forgetCache(Uuid id);
  void load();
  void publishFolders(std::vector<PromptsFolder> folders);

  Services services_;
  ChangeSignal willChange_;
  Published<std::vector<PromptsFolder>> folders_{{}, &willChange_};
  Published<Results> results_{{}, &willChange_};
  // What the scan jobs share with the store; they hold it weakly, and the
  // store lets go of it before its queue runs any remaining job.
  std::shared_ptr<Core> core_;
  std::unique_ptr<SerialQueue> queue_;
};

}  // namespace wf
