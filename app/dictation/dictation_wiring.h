#pragma once
// What the application core builds of dictation: the model store over the
// models folder, the microphone source, and the dictation controller (made
// on first use, then kept for the process), with the application's
// callbacks wired to Caret and to the actions it is handed. It also reports
// a model that fails: Caret's failure face and "Model download failed".
//
// Main thread only. Everything in Services must outlive it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/caret/caret_feedback.h"
#include "app/caret/caret_state_model.h"
#include "app/dictation/dictation_controller.h"
#include "app/dictation/dictation_model_store.h"
#include "app/dictation/microphone_access.h"
#include "app/dictation/microphone_audio_source.h"
#include "app/dictation/model_downloader.h"
#include "app/dictation/speech_recognizer.h"
#include "platform/audio_input.h"
#include "platform/base/files.h"
#include "platform/clock.h"
#include "platform/main_queue.h"
#include "platform/serial_queue.h"
#include "platform/user_defaults.h"

namespace wf {

class DictationWiring {
 public:
  struct Services {
    MainQueue& mainQueue;
    const Clock& clock;
    BackgroundQueues& background;
    // The standard user defaults ("dictationEnabled").
    UserDefaults& defaults;
    CaretStateModel& caret;
    // The microphone: QtAudioInput in the application.
    AudioInput& audioInput;
    // CurlModelDownloader in the application.
    ModelDownloader& downloader;
    // ChildProcessRecognizerLoader in the application.
    SpeechRecognizerLoader& recognizers;
    FileWriteOps& files;
  };

  // The application's own steps, each called on the main thread; those
  // that reach the application core hold it weakly.
  struct Actions {
    // Keystrokes::insertText.
    std::function<void(std::string_view)> insertText;
    // The core's showFeedback.
    std::function<void(const CaretFeedback&)> showFeedback;
    // Selects the settings' dictation section, opens the settings window
    // when it can, and activates the application.
    std::function<void()> openDictationSettings;
    // The alert about a microphone that cannot be used.
    std::function<void()> showMicrophoneDenied;
  };

  // `modelsDirectory`: modelsDirectory(applicationSupport) in the
  // application. `isSupported`: isDictationSupported(...).
  DictationWiring(Services services, Actions actions, bool isSupported, std::string modelsDirectory);
  ~DictationWiring();
  DictationWiring(const DictationWiring&) = delete;
  DictationWiring& operator=(const DictationWiring&) = delete;

  // "<Application Support>/Wrenfold/Models".
  static std::string modelsDirectory(const std::string& applicationSupport);

  bool isSupported() const { return isSupported_; }
  // What the built-in shortcut list is made with.
  bool includeDictation() const { return isSupported_; }

  DictationModelStore& dictationModel() { return model_; }
  // The controller, made on the first call.
  DictationController& dictation();

  // The controller's callbacks.
  MicrophoneAccess currentMicrophoneAccess();
  void reportDictationError(std::string_view text);

 private:
  Services services_;
  Actions actions_;
  const bool isSupported_;
  DictationModelStore model_;
  MicrophoneAudioSource microphone_;
  std::unique_ptr<DictationController> dictation_;
  Subscription modelFailures_;
};

}  // namespace wf
