/*
 * Hands one result to each continuation, whether it was registered before or after completion.
 */
#include "app/dictation/recognizer_task.h"

namespace wf {

bool RecognizerTask::complete(Result result) {
  std::vector<std::function<void(const Result&)>> waiting;
  {
    std::lock_guard lock(mutex_);
    if (result_) return false;
    result_ = std::move(result);
    waiting.swap(waiting_);
  }
  // Runs unlocked, so a continuation may call this task again without deadlock; result_ no longer
  // changes.
  for (auto& continuation : waiting) continuation(*result_);
  return true;
}

void RecognizerTask::onCompletion(std::function<void(const Result&)> continuation) {
  {
    std::lock_guard lock(mutex_);
    if (!result_) {
      waiting_.push_back(std::move(continuation));
      return;
    }
  }
  continuation(*result_);
}

}  // namespace wf
