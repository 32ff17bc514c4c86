#pragma once
// Child processes: an executable path and its arguments, never a shell, so
// no argument is ever interpreted. The child inherits standard input, output
// and error (except where output is captured) and no other descriptor.
// Every child is reaped.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/base/error.h"

namespace wf {

// How a child ended.
struct ExitStatus {
  enum class Kind { exited, signaled };
  Kind kind = Kind::exited;
  // The exit code (exited) or the signal number (signaled): the process's
  // termination status.
  int code = 0;

  static constexpr ExitStatus exited(int code) { return {Kind::exited, code}; }
  static constexpr ExitStatus signaled(int signal) { return {Kind::signaled, signal}; }
  constexpr bool succeeded() const { return kind == Kind::exited && code == 0; }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

struct CapturedOutput {
  std::string standardOutput;  // bytes as written, not decoded
  ExitStatus status;
  friend bool operator==(const CapturedOutput&, const CapturedOutput&) = default;
};

// Every operation blocks only as long as it says; failures to start the
// child (a missing or non-executable path, no resources) come back as the
// system's error number. `arguments` excludes the program name: the child's
// argv[0] is `path`. Safe from any thread.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;

  // Starts the child and waits until it has exited.
  [[nodiscard]] virtual std::expected<ExitStatus, SystemError> run(const std::string& path,
                                                                   const std::vector<std::string>& arguments) = 0;

  // Starts the child with its standard output on a pipe, reads the pipe to
  // its end and waits until the child has exited.
  [[nodiscard]] virtual std::expected<CapturedOutput, SystemError> runCapturingOutput(
      const std::string& path, const std::vector<std::string>& arguments) = 0;

  // Starts the child and returns at once with its process id; nobody waits
  // for it, yet it is reaped when it exits (no zombie is left behind).
  [[nodiscard]] virtual std::expected<pid_t, SystemError> spawnDetached(const std::string& path,
                                                                        const std::vector<std::string>& arguments) = 0;
};

}  // namespace wf
