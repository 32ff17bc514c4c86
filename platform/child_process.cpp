#include "platform/child_process.h"

#include <errno.h>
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

  int prepare(ChildDescriptors descriptors, ChildSession session) {
    if (!attrOk_ || !actionsOk_) return ENOMEM;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    if (int rc = posix_spawnattr_setsigdefault(&attr_, &all)) return rc;
    if (int rc = posix_spawnattr_setsigmask(&attr_, &none)) return rc;
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (session == ChildSession::itsOwn) flags |= POSIX_SPAWN_SETSID;
    if (int rc = posix_spawnattr_setflags(&attr_, flags)) return rc;
    if (descriptors.standardInput >= 0)
      if (int rc = posix_spawn_file_actions_adddup2(&actions_, descriptors.standardInput, STDIN_FILENO)) return rc;
    if (descriptors.standardOutput >= 0)
      if (int rc = posix_spawn_file_actions_adddup2(&actions_, descriptors.standardOutput, STDOUT_FILENO))
        return rc;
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

ExitStatus statusOf(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return ExitStatus::signaled(WTERMSIG(waitStatus));
  return ExitStatus::exited(WEXITSTATUS(waitStatus));
}

}  // namespace

std::expected<pid_t, SystemError> spawnChild(const std::string& path, const std::vector<std::string>& arguments,
                                             ChildDescriptors descriptors, ChildSession session) {
  SpawnSetup setup;
  if (int rc = setup.prepare(descriptors, session)) return failure(rc);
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

std::expected<ExitStatus, SystemError> waitForChild(pid_t pid) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) >= 0) break;
    if (errno != EINTR) return failure(errno);
  }
  return statusOf(status);
}

std::expected<std::optional<ExitStatus>, SystemError> reapIfEnded(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t reaped = waitpid(pid, &status, WNOHANG);
    if (reaped == 0) return std::nullopt;
    if (reaped > 0) return statusOf(status);
    if (errno != EINTR) return failure(errno);
  }
}

void reapInBackground(pid_t pid, std::function<void(ExitStatus)> reaped) {
  auto reap = [pid, reaped = std::move(reaped)] {
    auto status = waitForChild(pid);
    if (reaped && status) reaped(*status);
  };
  try {
    std::thread(reap).detach();
  } catch (const std::system_error&) {
    reap();
  }
}

}  // namespace wf
