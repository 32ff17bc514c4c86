#pragma once
// The preparation of a recognizer, shared by everyone who waits for it: the
// store keeps it while the prepared recognizer is in use, every
// transcription made meanwhile waits for the same one, and a store that
// has moved on simply drops it.
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/dictation/speech_recognizer.h"

namespace wf {

class RecognizerTask {
 public:
  using Result = std::expected<std::shared_ptr<SpeechRecognizer>, RecognizerError>;

  // Records the result and runs the waiting continuations on this thread.
  // Only the first result counts: false when there was one already.
  bool complete(Result result);

  // Runs `continuation` with the result: at once on this thread when it is
  // there, else on the thread that completes the task.
  void onCompletion(std::function<void(const Result&)> continuation);

 private:
  std::mutex mutex_;
  std::optional<Result> result_;
  std::vector<std::function<void(const Result&)>> waiting_;
};

}  // namespace wf
