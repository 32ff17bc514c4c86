#include "platform/fake/fake_process_runner.h"

#include <utility>

namespace wf {

void FakeProcessRunner::willExit(ExitStatus status, std::string standardOutput) {
  std::lock_guard lock(mutex_);
  script_.push_back(CapturedOutput{std::move(standardOutput), status});
}

void FakeProcessRunner::willFailToStart(int errorNumber) {
  std::lock_guard lock(mutex_);
  script_.push_back(std::unexpected(SystemError{errorNumber}));
}

void FakeProcessRunner::respondWith(std::function<Outcome(const Invocation&)> respond) {
  std::lock_guard lock(mutex_);
  respond_ = std::move(respond);
}

std::vector<FakeProcessRunner::Invocation> FakeProcessRunner::invocations() const {
  std::lock_guard lock(mutex_);
  return invocations_;
}

void FakeProcessRunner::clearInvocations() {
  std::lock_guard lock(mutex_);
  invocations_.clear();
}

FakeProcessRunner::Outcome FakeProcessRunner::answer(Invocation invocation) {
  std::function<Outcome(const Invocation&)> respond;
  {
    std::lock_guard lock(mutex_);
    invocations_.push_back(invocation);
    if (!script_.empty()) {
      Outcome outcome = std::move(script_.front());
      script_.pop_front();
      return outcome;
    }
    respond = respond_;
  }
  // Outside the lock: a response may look at the invocations.
  if (respond) return respond(invocation);
  return CapturedOutput{};
}

std::expected<ExitStatus, SystemError> FakeProcessRunner::run(const std::string& path,
                                                              const std::vector<std::string>& arguments) {
  auto outcome = answer({Invocation::Mode::run, path, arguments});
  if (!outcome) return propagate(outcome);
  return outcome->status;
}

std::expected<CapturedOutput, SystemError> FakeProcessRunner::runCapturingOutput(
    const std::string& path, const std::vector<std::string>& arguments) {
  return answer({Invocation::Mode::captureOutput, path, arguments});
}

std::expected<pid_t, SystemError> FakeProcessRunner::spawnDetached(const std::string& path,
                                                                   const std::vector<std::string>& arguments) {
  auto outcome = answer({Invocation::Mode::detached, path, arguments});
  if (!outcome) return propagate(outcome);
  std::lock_guard lock(mutex_);
  return nextPid_++;
}

}  // namespace wf
