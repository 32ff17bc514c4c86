#include "platform/base/posix_process_runner.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

extern char** environ;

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

// posix_spawn's attributes and file actions, released on every path.
class SpawnSetup {
 public:
  SpawnSetup() {
    attrOk_ = posix_spawnattr_init(&attr_) == 0;
    actionsOk_ = posix_spawn_file_actions_init(&actions_) == 0;
  }
  ~SpawnSetup() {
    if (attrOk_) posix_spawnattr_destroy(&attr_);
    if (actionsOk_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // `stdoutFd`: a descriptor to become the child's standard output, or -1.
  int prepare(int stdoutFd) {
    if (!attrOk_ || !actionsOk_) return ENOMEM;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    if (int rc = posix_spawnattr_setsigdefault(&attr_, &all)) return rc;
    if (int rc = posix_spawnattr_setsigmask(&attr_, &none)) return rc;
    if (int rc = posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK)) return rc;
    if (stdoutFd >= 0)
      if (int rc = posix_spawn_file_actions_adddup2(&actions_, stdoutFd, STDOUT_FILENO)) return rc;
    // Descriptors of ours are opened with O_CLOEXEC, but a library's may not
    // be; the child gets standard input, output and error only.
    if (int rc = posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1)) return rc;
    return 0;
  }

  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
  bool attrOk_ = false;
  bool actionsOk_ = false;
};

std::expected<pid_t, SystemError> spawn(const std::string& path, const std::vector<std::string>& arguments,
                                        int stdoutFd) {
  SpawnSetup setup;
  if (int rc = setup.prepare(stdoutFd)) return failure(rc);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (int rc = posix_spawn(&pid, path.c_str(), setup.actions(), setup.attr(), argv.data(), environ))
    return failure(rc);
  return pid;
}

std::expected<ExitStatus, SystemError> waitFor(pid_t pid) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) >= 0) break;
    if (errno != EINTR) return failure(errno);
  }
  if (WIFSIGNALED(status)) return ExitStatus::signaled(WTERMSIG(status));
  return ExitStatus::exited(WEXITSTATUS(status));
}

}  // namespace

std::expected<ExitStatus, SystemError> PosixProcessRunner::run(const std::string& path,
                                                               const std::vector<std::string>& arguments) {
  auto pid = spawn(path, arguments, -1);
  if (!pid) return propagate(pid);
  return waitFor(*pid);
}

std::expected<CapturedOutput, SystemError> PosixProcessRunner::runCapturingOutput(
    const std::string& path, const std::vector<std::string>& arguments) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return failure(errno);
  PipeEnd readEnd(fds[0]);
  PipeEnd writeEnd(fds[1]);
  auto pid = spawn(path, arguments, writeEnd.get());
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
  auto status = waitFor(*pid);
  if (readError) return failure(readError);
  if (!status) return propagate(status);
  result.status = *status;
  return result;
}

std::expected<pid_t, SystemError> PosixProcessRunner::spawnDetached(const std::string& path,
                                                                    const std::vector<std::string>& arguments) {
  auto pid = spawn(path, arguments, -1);
  if (!pid) return pid;
  pid_t child = *pid;
  try {
    std::thread([child] { (void)waitFor(child); }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: reap here rather than leave a zombie.
    (void)waitFor(child);
  }
  return child;
}

}  // namespace wf
