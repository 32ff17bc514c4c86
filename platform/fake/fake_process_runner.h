#pragma once
// A ProcessRunner that starts nothing: it records every invocation and
// answers from a script. Answers are taken in order from the queued ones;
// when none is queued, `respond` is asked when set, else the child "exits
// 0 with no output". Safe from any thread.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/process.h"

namespace wf {

class FakeProcessRunner final : public ProcessRunner {
 public:
  struct Invocation {
    enum class Mode { run, captureOutput, detached };
    Mode mode = Mode::run;
    std::string path;
    std::vector<std::string> arguments;
    friend bool operator==(const Invocation&, const Invocation&) = default;
  };
  using Outcome = std::expected<CapturedOutput, SystemError>;

  // Queues the answer to one later invocation.
  void willExit(ExitStatus status, std::string standardOutput = {});
  void willFailToStart(int errorNumber);
  // Answers invocations when nothing is queued.
  void respondWith(std::function<Outcome(const Invocation&)> respond);

  std::vector<Invocation> invocations() const;
  void clearInvocations();

  [[nodiscard]] std::expected<ExitStatus, SystemError> run(const std::string& path,
                                                           const std::vector<std::string>& arguments) override;
  [[nodiscard]] std::expected<CapturedOutput, SystemError> runCapturingOutput(
      const std::string& path, const std::vector<std::string>& arguments) override;
  // Detached children get made-up process ids from 10000 on.
  [[nodiscard]] std::expected<pid_t, SystemError> spawnDetached(const std::string& path,
                                                                const std::vector<std::string>& arguments) override;

 private:
  [[nodiscard]] Outcome answer(Invocation invocation);

  mutable std::mutex mutex_;
  std::vector<Invocation> invocations_;
  std::deque<Outcome> script_;
  std::function<Outcome(const Invocation&)> respond_;
  pid_t nextPid_ = 10000;
};

}  // namespace wf
