#pragma once
// Push-to-talk dictation: decides when a recording starts and ends, drives
// the microphone and the speech model, and reports the outcome through
// Caret and the application's callbacks (typing the text, or a short
// failure message).
//
// Every step runs later on the main queue (handle); the key interceptor
// calls in from the event tap on the main thread. Callbacks that arrive
// after the controller is gone do nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/caret/caret_state_model.h"
#include "app/dictation/audio_source.h"
#include "app/dictation/microphone_access.h"
#include "app/dictation/push_to_talk_controller.h"
#include "app/dictation/speech_model.h"
#include "platform/base/lifetime.h"
#include "platform/base/published.h"
#include "platform/clock.h"
#include "platform/main_queue.h"
#include "platform/user_defaults.h"

namespace wf {

class DictationController final : public PushToTalkController {
 public:
  struct Services {
    SpeechModel& model;
    AudioSource& audioSource;
    CaretStateModel& caret;
    // Where the user's switch is kept.
    UserDefaults& defaults;
    // Runs every step, and the time limit.
    MainQueue& mainQueue;
    // Recordings are timed on its steady clock.
    const Clock& clock;
  };

  // The application's side, each called on the main thread.
  struct Callbacks {
    std::function<MicrophoneAccess()> microphoneAccess;
    std::function<void()> requestMicrophoneAccess;
    std::function<void()> showMicrophoneDenied;
    // Opens the settings on their dictation section.
    std::function<void()> openSettings;
    // Types the text at the cursor.
    std::function<void(std::string_view)> insert;
    // Shows a failure on Caret with the text as a short message.
    std::function<void(std::string_view)> report;
  };

  static constexpr std::string_view enabledKey = "dictationEnabled";
  // A recording ends by itself this long after it began.
  static constexpr double timeLimit = 120;

  // Starts nothing. `isSupported` false: the dictate key does nothing.
  DictationController(Services services, bool isSupported, Callbacks callbacks);
  ~DictationController() override;
  DictationController(const DictationController&) = delete;
  DictationController& operator=(const DictationController&) = delete;

  // The user's switch, read from the defaults at creation. Setting it
  // stores it at once; switching off forgets the prepared recognizer.
  bool isEnabled() const { return *isEnabled_; }
  void setEnabled(bool enabled) { isEnabled_.set(enabled); }
  Subscription observeEnabled(std::function<void(const bool&)> handler) {
    return isEnabled_.subscribe(std::move(handler));
  }
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  bool isSupported() const { return isSupported_; }

  // Told the new recording state whenever it changes.
  void setOnRecordingChange(std::function<void(bool)> handler) { onRecordingChange_ = std::move(handler); }

  // PushToTalkController
  PushToTalk pushToTalk() const override { return pushToTalk_; }
  void setPushToTalk(PushToTalk value) override;
  void handle(PushToTalkAction action) override;
  void endHold() override;
  void vetchKeyReleased() override;
  void keyReleased(std::uint16_t keyCode) override;

 private:
  double now() const { return services_.clock.steadySeconds(); }
  void run(PushToTalkAction action);
  void begin();
  void start();
  void finish();
  void discard();
  void firstBufferArrived();
  void timeLimitReached();
  void deliverTranscript(const std::expected<std::string, DictationModelError>& result);
  void dropTimeLimit();
  // Runs `step` on the controller if it still exists.
  template <class F>
  std::function<void()> weakly(F step);

  Services services_;
  const bool isSupported_;
  Callbacks callbacks_;
  ChangeSignal willChange_;
  Published<bool> isEnabled_{false, &willChange_};
  PushToTalk pushToTalk_;
  WorkItem timeLimit_;
  std::function<void(bool)> onRecordingChange_;
  // What queued steps and callbacks hold weakly.
  Lifetime lifetime_;
};

}  // namespace wf
