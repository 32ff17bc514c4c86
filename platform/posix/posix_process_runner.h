#pragma once
// The real ProcessRunner: posix_spawn with an argument vector (no shell, no
// PATH search), every descriptor above standard error closed in the child,
// default signal dispositions and an empty signal mask restored there (the
// application ignores SIGPIPE; its children must not inherit that), and
// waitpid retried on EINTR. Detached children are reaped by a small thread
// each. No Qt: the relay and test hosts may use it too.
#include <functional>
#include <utility>

#include "platform/process.h"

namespace wf {

class PosixProcessRunner final : public ProcessRunner {
 public:
  // Told on the reaping thread once a detached child has been reaped, so a
  // test can wait for the reaper instead of polling the process table.
  using ReapObserver = std::function<void(pid_t, ExitStatus)>;

  PosixProcessRunner() = default;
  explicit PosixProcessRunner(ReapObserver reaped) : reaped_(std::move(reaped)) {}

  [[nodiscard]] std::expected<ExitStatus, SystemError> run(const std::string& path,
                                                           const std::vector<std::string>& arguments) override;
  [[nodiscard]] std::expected<CapturedOutput, SystemError> runCapturingOutput(
      const std::string& path, const std::vector<std::string>& arguments) override;
  [[nodiscard]] std::expected<pid_t, SystemError> spawnDetached(const std::string& path,
                                                                const std::vector<std::string>& arguments) override;

 private:
  ReapObserver reaped_;
};

}  // namespace wf
