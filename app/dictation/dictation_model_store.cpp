#include "app/dictation/dictation_model_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/dictation/disk_capacity.h"
#include "app/dictation/dictation_model_texts.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// Removes `path` with everything in it, links not followed. Returns the
// first failure's error number, 0 when all is gone (or nothing was there).
int removeTree(FileWriteOps& ops, const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISDIR(st.st_mode)) return ops.unlinkat(AT_FDCWD, path.c_str(), 0) == 0 ? 0 : errno;
  if (DIR* folder = ::opendir(path.c_str())) {
    int failure = 0;
    while (dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (int error = removeTree(ops, path + "/" + name); error && !failure) failure = error;
    }
    ::closedir(folder);
    if (failure) return failure;
  } else {
    return errno;
  }
  return ops.unlinkat(AT_FDCWD, path.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

}  // namespace

DictationModelStore::DictationModelStore(std::string directory, Services services, FreeBytes freeBytes,
                                         ModelManifest manifest)
    : directory_(std::move(directory)),
      services_(services),
      freeBytes_(std::move(freeBytes)),
      manifest_(std::move(manifest)) {
  if (!freeBytes_) freeBytes_ = [directory = directory_] { return availableDiskCapacity(directory); };
  status_.setInitial(manifest_.isPresent(modelFolder()) ? DictationModelStatus::ready()
                                                        : DictationModelStatus::notDownloaded());
}

DictationModelStore::~DictationModelStore() = default;

std::string DictationModelStore::modelFolder() const { return directory_ + "/" + std::string(modelFolderName); }

void DictationModelStore::apply(const DictationModelEvent& event) {
  DictationModelStatus next = status_->applying(event);
  if (next != *status_) status_.set(std::move(next));
}

void DictationModelStore::download() {
  const auto kind = status_->kind();
  if (kind != DictationModelStatus::Kind::notDownloaded && kind != DictationModelStatus::Kind::failed) return;
  if (auto message = modelDiskSpaceMessage(freeBytes_())) {
    apply(DictationModelEvent::insufficientSpace(std::move(*message)));
    return;
  }
  apply(DictationModelEvent::downloadStarted());

  // Built here on the main thread; the downloader's threads only carry them
  // back to it.
  auto progressed = lifetime_.guard([this](double reported) { apply(DictationModelEvent::progress(2 * reported)); });
  auto finished = lifetime_.guard([this](const std::expected<void, ModelDownloadError>& result) {
    if (!result) {
      apply(DictationModelEvent::failed(result.error().description()));
    } else if (!manifest_.isPresent(modelFolder())) {
      apply(DictationModelEvent::failed("The speech model's files are incomplete."));
    } else {
      apply(DictationModelEvent::downloadFinished());
      (void)recognizer();
    }
  });
  MainQueue& mainQueue = services_.mainQueue;
  services_.downloader.download(
      manifest_, modelFolder(),
      [&mainQueue, progressed](double reported) {
        // A report that is not a number would make the status line
        // meaningless; it is skipped.
        if (!std::isfinite(reported)) return;
        mainQueue.async([progressed, reported]() mutable { progressed(reported); });
      },
      [&mainQueue, finished](std::expected<void, ModelDownloadError> result) {
        mainQueue.async([finished, result = std::move(result)]() mutable { finished(result); });
      });
}

std::shared_ptr<RecognizerTask> DictationModelStore::recognizer() {
  if (loading_) return loading_;
  const auto kind = status_->kind();
  if (kind != DictationModelStatus::Kind::preparing && kind != DictationModelStatus::Kind::ready) return nullptr;

  auto task = std::make_shared<RecognizerTask>();
  // The preparation itself holds nothing of the store.
  services_.background.asyncGlobal(QualityOfService::userInitiated,
                                   [task, &recognizers = services_.recognizers, folder = modelFolder()] {
                                     task->complete(recognizers.load(folder));
                                   });
  loading_ = task;
  apply(DictationModelEvent::loadStarted());

  auto loaded = lifetime_.guard(
      [this, weakTask = std::weak_ptr<RecognizerTask>(task)](const std::optional<std::string>& failure) {
        auto task = weakTask.lock();
        if (!task || loading_ != task) return;
        if (!failure) {
          apply(DictationModelEvent::loadFinished());
        } else {
          loading_.reset();
          apply(DictationModelEvent::failed(*failure));
        }
      });
  MainQueue& mainQueue = services_.mainQueue;
  task->onCompletion([&mainQueue, loaded](const RecognizerTask::Result& result) {
    std::optional<std::string> failure;
    if (!result) failure = result.error().description();
    mainQueue.async([loaded, failure = std::move(failure)]() mutable { loaded(failure); });
  });
  return task;
}

void DictationModelStore::transcribe(std::vector<float> samples, Completion completion) {
  auto task = recognizer();
  if (!task) {
    completion(std::unexpected(DictationModelError::notDownloaded()));
    return;
  }
  MainQueue& mainQueue = services_.mainQueue;
  BackgroundQueues& background = services_.background;
  task->onCompletion([&mainQueue, &background, samples = std::move(samples),
                      completion = std::move(completion)](const RecognizerTask::Result& prepared) mutable {
    if (!prepared) {
      mainQueue.async([completion = std::move(completion), error = prepared.error().description()] {
        completion(std::unexpected(DictationModelError::recognizer(error)));
      });
      return;
    }
    background.asyncGlobal(QualityOfService::userInitiated, [&mainQueue, recognizer = *prepared,
                                                             samples = std::move(samples),
                                                             completion = std::move(completion)]() mutable {
      auto text = recognizer->recognize(samples);
      std::expected<std::string, DictationModelError> result =
          text ? std::expected<std::string, DictationModelError>(std::string(trimWhiteSpaceAndNewlines(*text)))
               : std::unexpected(DictationModelError::recognizer(text.error().description()));
      mainQueue.async([completion = std::move(completion), result = std::move(result)] { completion(result); });
    });
  });
}

void DictationModelStore::unload() {
  loading_.reset();
  apply(DictationModelEvent::loadCancelled());
}

void DictationModelStore::deleteModel() {
  const auto kind = status_->kind();
  if (kind != DictationModelStatus::Kind::failed && kind != DictationModelStatus::Kind::ready) return;
  loading_.reset();
  if (int error = removeTree(services_.files, modelFolder())) {
    apply(DictationModelEvent::deleteFailed("The model's files could not be removed: " +
                                            std::string(std::strerror(error)) + "."));
    return;
  }
  apply(DictationModelEvent::deleted());
}

}  // namespace wf
