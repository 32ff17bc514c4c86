#pragma once
// The on-device speech model: its files in the models directory, their
// download, the one-time preparation of a recognizer, transcription and
// deletion. The status (published) is what the settings show and what the
// application watches to report a failed model.
//
// Loading and each recognition have deadlines (recognizer_deadlines.h): a
// load past its own fails the model like any failed load, a recognition
// past its own fails that recording only; either way its process is
// stopped, and the next use starts afresh. Recognitions run one at a time,
// each timed from when its turn comes, with the load's time as well when
// the model has to be loaded again first.
//
// The status, the preparation in use and every status change are touched
// on the main thread only. Downloads, preparation and recognition run in
// the background and hand their results to the main queue; results that
// arrive after the store moved on (or is gone) change nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/dictation/dictation_model_event.h"
#include "app/dictation/dictation_model_status.h"
#include "app/dictation/model_downloader.h"
#include "app/dictation/model_manifest.h"
#include "app/dictation/recognizer_task.h"
#include "app/dictation/speech_model.h"
#include "app/dictation/speech_recognizer.h"
#include "platform/base/files.h"
#include "platform/base/lifetime.h"
#include "platform/base/published.h"
#include "platform/main_queue.h"
#include "platform/serial_queue.h"

namespace wf {

class DictationModelStore final : public SpeechModel {
 public:
  using FreeBytes = std::function<std::optional<std::int64_t>()>;

  // Each must outlive the store.
  struct Services {
    MainQueue& mainQueue;
    // Preparation and recognition run on its global pool.
    BackgroundQueues& background;
    ModelDownloader& downloader;
    SpeechRecognizerLoader& recognizers;
    // Removes the model's files (FileWriteOps::system() but in tests).
    FileWriteOps& files;
  };

  // `directory`: the models directory. `freeBytes`: the free space for a
  // download; by default that of the directory's volume. The status starts
  // ready when the model's files are complete, else not downloaded.
  DictationModelStore(std::string directory, Services services, FreeBytes freeBytes = {},
                      ModelManifest manifest = ModelManifest::parakeet());
  ~DictationModelStore() override;
  DictationModelStore(const DictationModelStore&) = delete;
  DictationModelStore& operator=(const DictationModelStore&) = delete;

  // ---- Published ----
  DictationModelStatus status() const override { return *status_; }
  Subscription observeStatus(std::function<void(const DictationModelStatus&)> handler) {
    return status_.subscribe(std::move(handler));
  }
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  const std::string& directory() const { return directory_; }
  // The folder that holds the model's files.
  std::string modelFolder() const;

  // Starts a download when nothing is downloaded or the last attempt
  // failed, and there is room for it.
  void download();
  // Removes the model's files when it is ready or failed. Files that
  // cannot be removed leave the model failed, with the reason.
  void deleteModel();
  // The preparation in use; starts one when the files are there and none
  // runs. None when there is nothing to prepare.
  std::shared_ptr<RecognizerTask> recognizer();

  // SpeechModel
  void prepare() override { (void)recognizer(); }
  void transcribe(std::vector<float> samples, Completion completion) override;
  void unload() override;

  // Moves the status by its table; observers hear only of real changes.
  void apply(const DictationModelEvent& event);

 private:
  std::string directory_;
  Services services_;
  FreeBytes freeBytes_;
  ModelManifest manifest_;
  ChangeSignal willChange_;
  Published<DictationModelStatus> status_{DictationModelStatus::notDownloaded(), &willChange_};
  std::shared_ptr<RecognizerTask> loading_;

  struct Recognition {
    std::vector<float> samples;
    Completion completion;
    std::shared_ptr<SpeechRecognizer> recognizer;
  };
  struct RunningRecognition {
    std::uint64_t id = 0;
    std::size_t sampleCount = 0;
    Completion completion;
    std::stop_source stop;
    WorkItem deadline;
  };
  void startNextRecognition();
  // (Re)starts the running recognition's deadline from now.
  void armRecognitionDeadline(bool loadsFirst);
  // Hands the running recognition `id` its result, unless it has had one.
  void finishRecognition(std::uint64_t id, std::expected<std::string, DictationModelError> result);
  std::deque<Recognition> waitingRecognitions_;
  std::optional<RunningRecognition> runningRecognition_;
  std::uint64_t recognitionCount_ = 0;

  // What the download's and the preparation's reports hold weakly.
  Lifetime lifetime_;
};

}  // namespace wf
