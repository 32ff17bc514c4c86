#include "platform/posix/posix_process_runner.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/child_process.h"

namespace wf {

namespace {

std::unexpected<SystemError> failure(int code) { return std::unexpected(SystemError{code}); }

// One end of the output pipe.
class PipeEnd {
 public:
  explicit PipeEnd(int fd) : fd_(fd) {}
  PipeEnd(const PipeEnd&) = delete;
  PipeEnd& operator=(const PipeEnd&) = delete;
  ~PipeEnd() { reset(); }
  int get() const { return fd_; }
  // Closing is not retried on EINTR: on Linux the descriptor is gone anyway.
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace

std::expected<ExitStatus, SystemError> PosixProcessRunner::run(const std::string& path,
                                                               const std::vector<std::string>& arguments) {
  auto pid = spawnChild(path, arguments, {});
  if (!pid) return propagate(pid);
  return waitForChild(*pid);
}

std::expected<CapturedOutput, SystemError> PosixProcessRunner::runCapturingOutput(
    const std::string& path, const std::vector<std::string>& arguments) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return failure(errno);
  PipeEnd readEnd(fds[0]);
  PipeEnd writeEnd(fds[1]);
  auto pid = spawnChild(path, arguments, {.standardOutput = writeEnd.get()});
  if (!pid) return propagate(pid);
  // Our copy of the writing end must go, or the read never sees the end.
  writeEnd.reset();

  CapturedOutput result;
  int readError = 0;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
    if (n > 0) {
      result.standardOutput.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      readError = errno;
      break;
    }
  }
  readEnd.reset();
  // Reaped whatever happened to the read.
  auto status = waitForChild(*pid);
  if (readError) return failure(readError);
  if (!status) return propagate(status);
  result.status = *status;
  return result;
}

std::expected<pid_t, SystemError> PosixProcessRunner::spawnDetached(const std::string& path,
                                                                    const std::vector<std::string>& arguments) {
  auto pid = spawnChild(path, arguments, {});
  if (!pid) return pid;
  const pid_t child = *pid;
  // The reaper keeps its own copy of the observer: it may outlive the runner.
  std::function<void(ExitStatus)> told;
  if (reaped_) told = [child, reaped = reaped_](ExitStatus status) { reaped(child, status); };
  reapInBackground(child, std::move(told));
  return child;
}

}  // namespace wf
