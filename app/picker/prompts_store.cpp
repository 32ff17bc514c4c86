#include "app/picker/prompts_store.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "app/picker/prompt_folder.h"
#include "platform/base/text.h"
#include "platform/undecodable_backup.h"

namespace wf {

struct PromptsStore::Core {
  // Main thread only; null once the store is gone.
  PromptsStore* store = nullptr;
  MainQueue& mainQueue;
  FileCoordination& coordination;
  Locale sortLocale;
  // One file cache per folder id; touched only on the store's queue.
  std::map<Uuid, PromptFolder::Cache> caches;
};

namespace {

// The path with "." and ".." taken out and symbolic links resolved, as far
// as it exists.
std::string standardizedResolvedPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::path(path), error);
  if (error) resolved = fs::path(path).lexically_normal();
  std::string text = resolved.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

PromptsStore::PromptsStore(Services services)
    : services_(std::move(services)),
      core_(std::make_shared<Core>(Core{this, services_.mainQueue, services_.coordination, services_.sortLocale, {}})),
      queue_(services_.queues.makeSerialQueue(std::string(queueLabel), QualityOfService::userInitiated)) {
  load();
}

PromptsStore::~PromptsStore() {
  core_->store = nullptr;
  // Jobs still queued find the store gone and do nothing.
  core_.reset();
  queue_.reset();
}

void PromptsStore::load() {
  auto& defaults = services_.defaults;
  if (defaults.object(foldersKey)) {
    if (auto bytes = defaults.data(foldersKey)) {
      if (auto list = PromptsFolder::decodeList(*bytes)) {
        folders_.setInitial(std::move(*list));
        return;
      }
    }
    // Kept before anything overwrites the key: the list may be readable by a
    // later version, or by hand.
    backUpUndecodableValue(defaults, foldersKey);
  }
  if (auto legacy = defaults.data(legacyFolderKey)) {
    folders_.setInitial({PromptsFolder{Uuid::random(), std::move(*legacy)}});
    save();
    defaults.remove(legacyFolderKey);
  }
}

void PromptsStore::save() {
  auto encoded = PromptsFolder::encodeList(folders());
  if (!encoded) return;
  services_.defaults.setData(foldersKey, std::move(*encoded));
}

void PromptsStore::publishFolders(std::vector<PromptsFolder> folders) {
  folders_.set(std::move(folders));
  save();
}

void PromptsStore::setFolders(std::vector<PromptsFolder> folders) { publishFolders(std::move(folders)); }

std::vector<Prompt> PromptsStore::allPrompts() const {
  std::vector<Prompt> prompts;
  for (const auto& folder : folders()) {
    auto result = results().find(folder.id);
    if (result == results().end()) continue;
    const auto& scanned = result->second.scan.prompts;
    prompts.insert(prompts.end(), scanned.begin(), scanned.end());
  }
  return prompts;
}

FolderBookmark::State PromptsStore::resolveFolder(PromptsFolder folder) {
  auto resolution = FolderBookmark::resolve(folder.bookmark);
  if (resolution.refreshedData) updateBookmark(std::move(*resolution.refreshedData), folder.id);
  return resolution.state;
}

void PromptsStore::updateBookmark(FolderBookmark::Data data, Uuid id) {
  auto folders = this->folders();
  auto it = std::find_if(folders.begin(), folders.end(), [&](const PromptsFolder& f) { return f.id == id; });
  if (it == folders.end()) return;
  it->bookmark = std::move(data);
  publishFolders(std::move(folders));
}

// ---- Scanning ---------------------------------------------------------------------

void PromptsStore::rescan(Completion completion) {
  std::vector<ScanRequest> requests;
  // Resolving may refresh bookmarks and so change the list: walk a copy.
  const auto listed = folders();
  for (const auto& folder : listed) {
    auto state = resolveFolder(folder);
    requests.push_back({folder.id, state.path(), FolderBookmark::recordedPath(folder.bookmark)});
  }
  std::weak_ptr<Core> weak = core_;
  queue_->async([weak, requests = std::move(requests), completion = std::move(completion)]() mutable {
    auto core = weak.lock();
    if (!core) return;
    scanFolders(core, requests, std::move(completion));
  });
}

void PromptsStore::scanFolders(const std::shared_ptr<Core>& core, const std::vector<ScanRequest>& requests,
                               Completion completion) {
  Results results;
  for (const auto& request : requests) {
    if (!request.path) {
      results.insert_or_assign(request.id, PromptsFolderResult::stale(request.recordedPath));
      continue;
    }
    const std::string& path = *request.path;
    const bool accessing = FolderBookmark::startAccessing(path);
    auto& cache = core->caches[request.id];
    auto folder = PromptFolder::open(path, core->coordination, core->sortLocale);
    if (!folder) {
      results.insert_or_assign(request.id, PromptsFolderResult::failed(path, folder.error()));
    } else if (auto scan = folder->scan(cache); !scan) {
      results.insert_or_assign(request.id, PromptsFolderResult::failed(path, scan.error()));
    } else {
      results.insert_or_assign(request.id, PromptsFolderResult::scanned(path, std::move(*scan)));
    }
    if (accessing) FolderBookmark::stopAccessing(path);
  }
  // Folders removed since the last scan take their caches with them.
  std::erase_if(core->caches, [&](const auto& entry) { return !results.contains(entry.first); });

  std::weak_ptr<Core> weak = core;
  core->mainQueue.async([weak, results = std::move(results), completion = std::move(completion)]() mutable {
    auto core = weak.lock();
    if (!core || !core->store) return;
    core->store->publishResults(std::move(results), completion);
  });
}

void PromptsStore::publishResults(Results results, const Completion& completion) {
  results_.set(std::move(results));
  if (completion) completion(allPrompts());
}

void PromptsStore::forgetCache(Uuid id) {
  std::weak_ptr<Core> weak = core_;
  queue_->async([weak, id] {
    if (auto core = weak.lock()) core->caches.erase(id);
  });
}

// ---- Changing the list ---------------------------------------------------------------

std::expected<void, SystemError> PromptsStore::addFolder(const std::string& path) {
  if (path.find('\0') != std::string::npos) return std::unexpected(SystemError{EINVAL});
  const std::string wanted = standardizedResolvedPath(path);
  const auto listed = folders();
  for (const auto& folder : listed) {
    auto state = resolveFolder(folder);
    if (state.isReachable() && canonicallyEqual(standardizedResolvedPath(*state.path()), wanted)) return {};
  }
  auto bookmark = FolderBookmark::makeBookmark(path);
  if (!bookmark) return propagate(bookmark);
  auto folders = this->folders();
  folders.push_back({Uuid::random(), std::move(*bookmark)});
  publishFolders(std::move(folders));
  return {};
}

std::expected<void, SystemError> PromptsStore::replaceFolder(Uuid id, const std::string& path) {
  if (path.find('\0') != std::string::npos) return std::unexpected(SystemError{EINVAL});
  const std::string wanted = standardizedResolvedPath(path);
  const auto listed = folders();
  const auto hasId = [&](const PromptsFolder& folder) { return folder.id == id; };
  if (std::none_of(listed.begin(), listed.end(), hasId)) return {};
  for (const auto& folder : listed) {
    if (folder.id == id) continue;
    auto state = resolveFolder(folder);
    if (state.isReachable() && canonicallyEqual(standardizedResolvedPath(*state.path()), wanted)) {
      // The chosen location is listed already.
      removeFolder(id);
      return {};
    }
  }
  auto bookmark = FolderBookmark::makeBookmark(path);
  if (!bookmark) return propagate(bookmark);
  auto folders = this->folders();
  auto it = std::find_if(folders.begin(), folders.end(), hasId);
  if (it == folders.end()) return {};
  it->bookmark = std::move(*bookmark);
  publishFolders(std::move(folders));
  forgetCache(id);
  return {};
}

void PromptsStore::removeFolder(Uuid id) {
  auto folders = this->folders();
  std::erase_if(folders, [&](const PromptsFolder& folder) { return folder.id == id; });
  publishFolders(std::move(folders));
  if (results().contains(id)) {
    auto results = this->results();
    results.erase(id);
    results_.set(std::move(results));
  }
}

}  // namespace wf
