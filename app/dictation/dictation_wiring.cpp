/*
 * Joins the model store, the microphone source and the controller by handing the controller
 * references to both and lambdas that forward to the actions. Failures take two paths that end
 * alike: the status observer for the model and reportDictationError for the controller each mark
 * Caret first and then show feedback.
 */
#include "app/dictation/dictation_wiring.h"

#include <optional>

namespace wf {

DictationWiring::DictationWiring(Services services, Actions actions, bool isSupported, std::string modelsDirectory)
    : services_(services),
      actions_(std::move(actions)),
      isSupported_(isSupported),
      model_(std::move(modelsDirectory),
             DictationModelStore::Services{services.mainQueue, services.background, services.downloader,
                                           services.recognizers, services.files}),
      microphone_(services.audioInput, services.mainQueue) {
  // A model that turns failed (again, or with another reason) is reported
  // once; its reason is for the settings, not for Caret.
  auto previous = std::make_shared<std::optional<DictationModelStatus>>();
  // The shared pointer lets the callback, whose captures are const, update the last status.
  // Failed, downloading, failed gives two reports; the same failure delivered twice gives one.
  modelFailures_ = model_.observeStatus([this, previous](const DictationModelStatus& status) {
    // An empty optional differs from every status, so the first one delivered counts as a change.
    const bool changed = *previous != status;
    *previous = status;
    if (!changed || status.kind() != DictationModelStatus::Kind::failed) return;
    services_.caret.reportFailure();
    actions_.showFeedback(CaretFeedback::error("Model download failed"));
  });
}

// Members go in reverse order of declaration: the status subscription first, then the controller,
// and only then the microphone and the model it refers to.
DictationWiring::~DictationWiring() = default;

std::string DictationWiring::modelsDirectory(const std::string& applicationSupport) {
  return applicationSupport + "/Wrenfold/Models";
}

DictationController& DictationWiring::dictation() {
  if (!dictation_) {
    dictation_ = std::make_unique<DictationController>(
        DictationController::Services{model_, microphone_, services_.caret, services_.defaults, services_.mainQueue,
                                      services_.clock},
        isSupported_,
        DictationController::Callbacks{
            .microphoneAccess = [this] { return currentMicrophoneAccess(); },
            // Linux asks nobody for the microphone.
            .requestMicrophoneAccess = [] {},
            .showMicrophoneDenied = [this] { actions_.showMicrophoneDenied(); },
            .openSettings = [this] { actions_.openDictationSettings(); },
            .insert = [this](std::string_view text) { actions_.insertText(text); },
            .report = [this](std::string_view text) { reportDictationError(text); },
        });
  }
  return *dictation_;
}

MicrophoneAccess DictationWiring::currentMicrophoneAccess() {
  // The device is looked up on each call, so the answer follows the input present at that moment.
  return services_.audioInput.defaultInputFormat() ? MicrophoneAccess::authorized : MicrophoneAccess::denied;
}

void DictationWiring::reportDictationError(std::string_view text) {
  services_.caret.reportFailure();
  actions_.showFeedback(CaretFeedback::error(std::string(text)));
}

}  // namespace wf
