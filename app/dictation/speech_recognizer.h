#pragma once
// The on-device recognizer as the model store uses it: loaded once from the
// model's folder, then asked to recognise one recording at a time. Both
// calls block and are made on background threads. The store bounds each
// with a deadline of its own; when it passes, the store requests a stop
// through the call's token, and the call gives up at once (a recognizer in a
// process of its own kills it) and fails.
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>

namespace wf {

// Why loading or recognising failed, for the user.
struct RecognizerError {
  std::string reason;
  std::string description() const { return reason; }
  friend bool operator==(const RecognizerError&, const RecognizerError&) = default;
};

class SpeechRecognizer {
 public:
  // Told, on the recognizing thread, when a recording's turn has come and
  // before any work on it, whether the model has to be loaded again first.
  using Starts = std::function<void(bool loadsFirst)>;

  virtual ~SpeechRecognizer() = default;
  // The text of 16 kHz mono samples, as the recognizer gives it. Safe from
  // any thread; calls are answered one at a time, each calling `starts`
  // (when given) once its turn has come. A recording waits for the one
  // before it, and a new process has to load the model: the caller times
  // the recording from `starts`, not from the call.
  [[nodiscard]] virtual std::expected<std::string, RecognizerError> recognize(std::span<const float> samples,
                                                                              std::stop_token stop,
                                                                              const Starts& starts) = 0;
  // False when the next recognition has to load the model again first (a
  // recognizer whose process died or was stopped starts a new one). Safe
  // from any thread; never waits for a recognition in progress, so a
  // recognition may find otherwise by the time its turn comes.
  virtual bool isLoaded() const = 0;
};

class SpeechRecognizerLoader {
 public:
  virtual ~SpeechRecognizerLoader() = default;
  // Loads the model in `folder` and prepares a recognizer for it. Safe from
  // any thread.
  [[nodiscard]] virtual std::expected<std::shared_ptr<SpeechRecognizer>, RecognizerError> load(
      const std::string& folder, std::stop_token stop) = 0;
};

}  // namespace wf
