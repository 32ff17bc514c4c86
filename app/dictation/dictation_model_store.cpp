/*
 * Takes the model from download through preparation to recognition and deletion, and reports each
 * step as an event to apply(). Background jobs send their answers to the main queue through
 * callbacks tied to lifetime_, so the members need no lock. loading_ holds the preparation under
 * way and, once that has ended well, the recognizer kept for later recordings. Recordings wait in
 * waitingRecognitions_ until runningRecognition_ is free. A running one is known by its id: its
 * answer and its deadline compete, the earlier ends it and the later is dropped.
 */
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
#include "app/dictation/recognizer_deadlines.h"
#include "platform/base/diagnostics.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// Removes `path` with everything in it, links not followed. Returns the
// first failure's error number, 0 when all is gone (or nothing was there).
int removeTree(FileWriteOps& ops, const std::string& path) {
  // lstat describes a link itself, so a link to a folder is unlinked like a file and the folder it
  // points to stays.
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISDIR(st.st_mode)) return ops.unlinkat(AT_FDCWD, path.c_str(), 0) == 0 ? 0 : errno;
  if (DIR* folder = ::opendir(path.c_str())) {
    int failure = 0;
    while (dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      // A failure does not end the loop: the remaining entries are still removed, and the first
      // error is the one kept.
      if (int error = removeTree(ops, path + "/" + name); error && !failure) failure = error;
    }
    ::closedir(folder);
    // With an entry left, removing the folder would fail as not empty and hide the real cause.
    if (failure) return failure;
  } else {
    return errno;
  }
  return ops.unlinkat(AT_FDCWD, path.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Runs `operation` with a token that stops at `stop`, or when the queue
// running it shuts down (the application quits while a recognizer hangs).
template <class Operation>
auto withStop(std::stop_source stop, Operation operation) {
  // If the stop was already requested, the callback runs right here and the operation starts with
  // a stopped token. Its destructor unregisters it before `stop` goes out of scope, so the
  // captured reference stays valid.
  std::stop_callback onShutdown(currentJobStopToken(), [&stop] { stop.request_stop(); });
  return operation(stop.get_token());
}

}  // namespace

DictationModelStore::DictationModelStore(std::string directory, Services services, FreeBytes freeBytes,
                                         ModelManifest manifest)
    : directory_(std::move(directory)),
      services_(services),
      freeBytes_(std::move(freeBytes)),
      manifest_(std::move(manifest)) {
  // Captures a copy of the path rather than the store.
  if (!freeBytes_) freeBytes_ = [directory = directory_] { return availableDiskCapacity(directory); };
  // Ready means that the files are complete. No recognizer is loaded until one is asked for.
  status_.setInitial(manifest_.isPresent(modelFolder()) ? DictationModelStatus::ready()
                                                        : DictationModelStatus::notDownloaded());
}

// lifetime_ is declared last and so destroyed first, before the members that the guarded callbacks
// use.
DictationModelStore::~DictationModelStore() = default;

std::string DictationModelStore::modelFolder() const { return directory_ + "/" + std::string(modelFolderName); }

void DictationModelStore::apply(const DictationModelEvent& event) {
  DictationModelStatus next = status_->applying(event);
  // Equal values are not published. Once progress is held at 1, for example, further reports above
  // it reach no observer.
  if (next != *status_) status_.set(std::move(next));
}

void DictationModelStore::download() {
  const auto kind = status_->kind();
  // The table alone would not be enough: it ignores a downloadStarted while ready, but the
  // downloader would still be called below.
  if (kind != DictationModelStatus::Kind::notDownloaded && kind != DictationModelStatus::Kind::failed) return;
  // No message means that there is room, or that the free space is unknown.
  if (auto message = modelDiskSpaceMessage(freeBytes_())) {
    apply(DictationModelEvent::insufficientSpace(std::move(*message)));
    return;
  }
  // Comes before the downloader is called, so that a second download() is turned away and the
  // reports find a status that accepts them.
  apply(DictationModelEvent::downloadStarted());

  // Built here on the main thread; the downloader's threads only carry them
  // back to it.
  auto progressed = lifetime_.guard([this](double reported) { apply(DictationModelEvent::progress(2 * reported)); });
  auto finished = lifetime_.guard([this](const std::expected<void, ModelDownloadError>& result) {
    if (!result) {
      apply(DictationModelEvent::failed(result.error().description()));
    } else if (!manifest_.isPresent(modelFolder())) {
      // A reported success is not enough; the files on disk decide.
      apply(DictationModelEvent::failed("The speech model's files are incomplete."));
    } else {
      // Must come before recognizer(), which returns nothing while the status is still
      // downloading.
      apply(DictationModelEvent::downloadFinished());
      (void)recognizer();
    }
  });
  // The callbacks below capture this reference instead of the store, which may be gone when they
  // run on the downloader's threads.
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
  // Also taken when the preparation has already ended well, which is how later recordings share
  // one loaded recognizer.
  if (loading_) return loading_;
  const auto kind = status_->kind();
  // Preparing is allowed without a loading_ because a finished download sets that status just
  // before it calls here.
  if (kind != DictationModelStatus::Kind::preparing && kind != DictationModelStatus::Kind::ready) return nullptr;

  auto task = std::make_shared<RecognizerTask>();
  // Copies of a stop source share one state, so the deadline below can stop the job that holds
  // another copy.
  std::stop_source stop;
  // The preparation itself holds nothing of the store.
  services_.background.asyncGlobal(QualityOfService::userInitiated,
                                   [task, stop, &recognizers = services_.recognizers, folder = modelFolder()] {
                                     task->complete(withStop(stop, [&](std::stop_token token) {
                                       return recognizers.load(folder, token);
                                     }));
                                   });
  // Set before the status changes: an observer that reacts to preparing by calling recognizer()
  // then gets this task and does not start a second load.
  loading_ = task;
  apply(DictationModelEvent::loadStarted());

  // A load past its deadline fails like any other, and its process is
  // stopped, even when the store has moved on meanwhile: it would hold a
  // thread and a process for ever.
  services_.mainQueue.asyncAfter(recognizerLoadDeadlineSeconds, [weakTask = std::weak_ptr<RecognizerTask>(task),
                                                                 stop]() mutable {
    // A load that hangs is still found here, because its background job holds the task until it
    // ends.
    auto task = weakTask.lock();
    // complete() tells whether this result was the one taken. If the load ended earlier, nothing
    // is logged or stopped.
    if (!task || !task->complete(std::unexpected(RecognizerError{std::string(modelLoadTimeoutText())}))) return;
    logLine("The speech model did not load within " + std::to_string(static_cast<int>(recognizerLoadDeadlineSeconds)) +
            " s; its recognizer was stopped.");
    // Requested after the task was completed, so those waiting get the timeout text and not the
    // error of a stopped load.
    stop.request_stop();
  });

  auto loaded = lifetime_.guard(
      [this, weakTask = std::weak_ptr<RecognizerTask>(task)](const std::optional<std::string>& failure) {
        // The task keeps this callback, so a strong pointer to the task would form a cycle and
        // neither would be freed.
        auto task = weakTask.lock();
        // After unload() or deleteModel() the store no longer holds this task, and its late result
        // must not move the status.
        if (!task || loading_ != task) return;
        if (!failure) {
          apply(DictationModelEvent::loadFinished());
        } else {
          // Cleared before the status changes, so that an observer asking for a recognizer is not
          // handed the failed one.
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
    // Called before transcribe() returns, unlike the other results, which come through the main
    // queue.
    completion(std::unexpected(DictationModelError::notDownloaded()));
    return;
  }
  auto prepared = lifetime_.guard([this](std::vector<float>& samples, Completion& completion,
                                         const RecognizerTask::Result& result) {
    if (!result) {
      completion(std::unexpected(DictationModelError::recognizer(result.error().description())));
      return;
    }
    // The entry shares ownership of the recognizer, so an unload() in the meantime does not take
    // it away from a waiting recording.
    waitingRecognitions_.push_back({std::move(samples), std::move(completion), *result});
    startNextRecognition();
  });
  MainQueue& mainQueue = services_.mainQueue;
  task->onCompletion([&mainQueue, prepared, samples = std::move(samples),
                      completion = std::move(completion)](const RecognizerTask::Result& result) mutable {
    // The samples and the completion are moved on rather than copied, so this handler can serve
    // one call only.
    mainQueue.async([prepared, samples = std::move(samples), completion = std::move(completion),
                     result]() mutable { prepared(samples, completion, result); });
  });
}

void DictationModelStore::startNextRecognition() {
  // Called after each recording that joins the queue and after each one that ends; whichever call
  // finds the place free starts the next.
  if (runningRecognition_ || waitingRecognitions_.empty()) return;
  Recognition next = std::move(waitingRecognitions_.front());
  waitingRecognitions_.pop_front();
  const std::uint64_t id = ++recognitionCount_;
  std::stop_source stop;
  // The sample count is kept apart because the samples move into the job, while a restarted
  // deadline still needs the length.
  runningRecognition_ = RunningRecognition{
      .id = id,
      .sampleCount = next.samples.size(),
      .completion = std::move(next.completion),
      .stop = stop,
      .deadline = {},
  };
  // Until the recognizer takes the recording up, which is at once unless a
  // stopped recording before it is still being ended. Whether a new process
  // must load first is known for sure only then: a process killed at the
  // last recording's deadline may not have died yet.
  armRecognitionDeadline(!next.recognizer->isLoaded());
  auto started = lifetime_.guard([this, id](bool loadsFirst) {
    // The report travels through the main queue and may arrive after this recording has ended; the
    // id keeps it from resetting the deadline of the next one.
    if (runningRecognition_ && runningRecognition_->id == id) armRecognitionDeadline(loadsFirst);
  });
  auto finished = lifetime_.guard([this, id](const std::expected<std::string, DictationModelError>& result) {
    finishRecognition(id, result);
  });
  MainQueue& mainQueue = services_.mainQueue;
  services_.background.asyncGlobal(QualityOfService::userInitiated, [&mainQueue, started, finished, stop,
                                                                     recognizer = std::move(next.recognizer),
                                                                     samples = std::move(next.samples)]() mutable {
    const SpeechRecognizer::Starts starts = [&mainQueue, started](bool loadsFirst) {
      mainQueue.async([started, loadsFirst]() mutable { started(loadsFirst); });
    };
    auto text = withStop(stop, [&](std::stop_token token) { return recognizer->recognize(samples, token, starts); });
    // White space around the text is removed: "  ship it\n" becomes "ship it".
    std::expected<std::string, DictationModelError> result =
        text ? std::expected<std::string, DictationModelError>(std::string(trimWhiteSpaceAndNewlines(*text)))
             : std::unexpected(DictationModelError::recognizer(text.error().description()));
    mainQueue.async([finished, result = std::move(result)]() mutable { finished(result); });
  });
}

// Needs a running recognition; both callers make sure of it.
void DictationModelStore::armRecognitionDeadline(bool loadsFirst) {
  RunningRecognition& running = *runningRecognition_;
  // Without this the earlier, perhaps shorter, deadline would still fire.
  running.deadline.cancel();
  const double deadline = recognitionDeadlineSeconds(running.sampleCount, loadsFirst);
  // 16000 samples make one second, so 960000 samples are logged as 60 s.
  const double audioSeconds = static_cast<double>(running.sampleCount) / 16000.0;
  running.deadline = services_.mainQueue.asyncAfter(
      deadline, lifetime_.guard([this, id = running.id, deadline, audioSeconds] {
        if (!runningRecognition_ || runningRecognition_->id != id) return;
        logLine("The speech recognizer took more than " + std::to_string(static_cast<int>(deadline)) +
                " s for a recording of " + std::to_string(static_cast<int>(audioSeconds)) + " s; it was stopped.");
        // Must come before finishRecognition(), which clears runningRecognition_ and its stop
        // source with it.
        runningRecognition_->stop.request_stop();
        finishRecognition(id, std::unexpected(DictationModelError::recognizer(std::string(recognitionTimeoutText))));
      }));
}

void DictationModelStore::finishRecognition(std::uint64_t id, std::expected<std::string, DictationModelError> result) {
  // The second of answer and deadline ends here, so a completion is called once.
  if (!runningRecognition_ || runningRecognition_->id != id) return;
  runningRecognition_->deadline.cancel();
  Completion completion = std::move(runningRecognition_->completion);
  // The place is freed before the completion runs, so the completion may ask for another
  // transcription. If that one starts at once, the call at the end finds the place taken and
  // returns.
  runningRecognition_.reset();
  completion(std::move(result));
  startNextRecognition();
}

void DictationModelStore::unload() {
  // This gives up the store's hold only. A load under way runs to its end, and its result is
  // dropped because loading_ no longer points to it.
  loading_.reset();
  apply(DictationModelEvent::loadCancelled());
}

void DictationModelStore::deleteModel() {
  const auto kind = status_->kind();
  // While downloading or preparing, the files are in use, so a request to delete them is ignored.
  if (kind != DictationModelStatus::Kind::failed && kind != DictationModelStatus::Kind::ready) return;
  // Dropped before the files go, so a later request cannot be given a recognizer of the deleted
  // model.
  loading_.reset();
  // A folder that is already missing counts as removed, which lets a failed download without files
  // return to not downloaded.
  if (int error = removeTree(services_.files, modelFolder())) {
    apply(DictationModelEvent::deleteFailed("The model's files could not be removed: " +
                                            std::string(std::strerror(error)) + "."));
    return;
  }
  apply(DictationModelEvent::deleted());
}

}  // namespace wf
