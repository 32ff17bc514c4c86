/*
 * Turns push-to-talk actions into microphone, model and caret work. Key events change a copy of
 * the push-to-talk state, store it, then queue the resulting action; run later carries it out. A
 * normal recording goes through begin, start, finish and deliverTranscript, while discard drops
 * the audio instead. pushToTalk_ is the shared truth, and queued steps check it again because it
 * may have changed since they were queued.
 */
#include "app/dictation/dictation_controller.h"

#include <string>
#include <utility>

#include "platform/base/text.h"

namespace wf {

DictationController::DictationController(Services services, bool isSupported, Callbacks callbacks)
    : services_(services), isSupported_(isSupported), callbacks_(std::move(callbacks)) {
  // Set before the handler below exists, so loading the stored value neither writes it back nor
  // unloads the model.
  isEnabled_.setInitial(services_.defaults.boolean(enabledKey).value_or(false));
  isEnabled_.onDidSet([this](const bool&) {
    services_.defaults.setBoolean(enabledKey, *isEnabled_);
    if (!*isEnabled_) services_.model.unload();
  });
}

DictationController::~DictationController() { timeLimit_.cancel(); }

template <class F>
std::function<void()> DictationController::weakly(F step) {
  return lifetime_.guard([this, step = std::move(step)] { step(*this); });
}

void DictationController::setPushToTalk(PushToTalk value) {
  const bool wasRecording = pushToTalk_.isRecording();
  pushToTalk_ = value;
  // The new state is stored before the handler runs, so a handler that asks for it sees the new
  // value. A change of held key alone is not announced.
  if (wasRecording != value.isRecording() && onRecordingChange_) onRecordingChange_(value.isRecording());
}

void DictationController::handle(PushToTalkAction action) {
  if (action == PushToTalkAction::none) return;
  services_.mainQueue.async(weakly([action](DictationController& self) { self.run(action); }));
}

void DictationController::endHold() {
  PushToTalk value = pushToTalk_;
  // Forgets the key as well as ending the recording; vetchKeyReleased keeps it, so that key's
  // later release still has something to match.
  value.heldKey.reset();
  const PushToTalkAction action = value.stop(now());
  setPushToTalk(value);
  handle(action);
}

void DictationController::vetchKeyReleased() {
  PushToTalk value = pushToTalk_;
  const PushToTalkAction action = value.stop(now());
  setPushToTalk(value);
  handle(action);
}

void DictationController::keyReleased(std::uint16_t keyCode) {
  PushToTalk value = pushToTalk_;
  const PushToTalkAction action = value.release(keyCode, now());
  setPushToTalk(value);
  handle(action);
}

void DictationController::run(PushToTalkAction action) {
  switch (action) {
    case PushToTalkAction::none:
      return;
    case PushToTalkAction::begin:
      return begin();
    case PushToTalkAction::start:
      return start();
    case PushToTalkAction::finish:
      return finish();
    case PushToTalkAction::discard:
      return discard();
  }
}

// The dictate key went down with nothing held before. A recording starts
// only when dictation can work right now; otherwise the user is shown what
// stands in the way, once, and the key's release does nothing.
void DictationController::begin() {
  if (!isSupported_) return;
  if (!*isEnabled_) {
    callbacks_.openSettings();
    return;
  }
  const auto status = services_.model.status().kind();
  if (status != DictationModelStatus::Kind::ready && status != DictationModelStatus::Kind::preparing) {
    callbacks_.openSettings();
    return;
  }
  switch (callbacks_.microphoneAccess()) {
    case MicrophoneAccess::notDetermined:
      callbacks_.requestMicrophoneAccess();
      return;
    case MicrophoneAccess::denied:
      callbacks_.showMicrophoneDenied();
      return;
    case MicrophoneAccess::authorized:
      break;
  }
  // The key may have come up before this step ran.
  PushToTalk value = pushToTalk_;
  if (!value.heldKey || value.isRecording()) return;
  // Comes after every check, so a refused press does not load the recognizer.
  services_.model.prepare();
  // The recording counts as running from here, before the microphone opens, so a quick release
  // already has a start time to measure from.
  value.recordingSince = now();
  setPushToTalk(value);
  handle(PushToTalkAction::start);
}

void DictationController::start() {
  auto started = services_.audioSource.start(weakly([](DictationController& self) { self.firstBufferArrived(); }));
  if (!started) {
    // Takes back what begin recorded but keeps the held key. The returned action is dropped
    // because no audio is running that would need discarding.
    PushToTalk value = pushToTalk_;
    (void)value.cancel();
    setPushToTalk(value);
    callbacks_.report("Microphone unavailable");
    return;
  }
  timeLimit_ = services_.mainQueue.asyncAfter(
      timeLimit, weakly([](DictationController& self) { self.timeLimitReached(); }));
}

void DictationController::firstBufferArrived() {
  // The buffer can arrive after the recording ended, and the caret would then show listening with
  // nothing to turn it off.
  if (pushToTalk_.isRecording()) services_.caret.setListening(true);
}

void DictationController::timeLimitReached() {
  PushToTalk value = pushToTalk_;
  PushToTalkAction action = PushToTalkAction::none;
  // Guards a newer recording against an older limit: one begun at second 1 has run 119 seconds at
  // second 120, so it goes on.
  if (value.recordingSince && now() - *value.recordingSince >= timeLimit) {
    value.recordingSince.reset();
    action = PushToTalkAction::finish;
  }
  setPushToTalk(value);
  handle(action);
}

void DictationController::dropTimeLimit() {
  timeLimit_.cancel();
  timeLimit_ = {};
}

void DictationController::finish() {
  dropTimeLimit();
  services_.caret.setListening(false);
  std::vector<float> samples = services_.audioSource.stop();
  // Leaves before beginWork, so no job is opened that a transcript would have to close.
  if (samples.empty()) return;
  services_.caret.beginWork();
  services_.model.transcribe(std::move(samples),
                             lifetime_.guard([this](const std::expected<std::string, DictationModelError>& result) {
                               deliverTranscript(result);
                             }));
}

void DictationController::deliverTranscript(const std::expected<std::string, DictationModelError>& result) {
  if (!result) {
    callbacks_.report("Dictation failed");
  } else if (!isBlank(*result)) {
    callbacks_.insert(*result);
  } else {
    callbacks_.report("No speech heard");
  }
  // Closes the job finish opened, whichever branch was taken.
  services_.caret.endWork();
}

void DictationController::discard() {
  dropTimeLimit();
  services_.caret.setListening(false);
  services_.audioSource.cancel();
}

}  // namespace wf
