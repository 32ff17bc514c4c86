#pragma once
// Starting and reaping a child process with plain POSIX calls, for whoever
// needs more of the child than ProcessRunner offers (a socket as its
// standard input and output, say) and for PosixProcessRunner itself.
#include <sys/types.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/process.h"

namespace wf {

// Descriptors to become the child's standard input and output (-1: the
// parent's own).
struct ChildDescriptors {
  int standardInput = -1;
  int standardOutput = -1;
};

// Whether the child stays in our session or leads one of its own (setsid):
// then a hang-up or interrupt from the terminal we were started in reaches
// neither it nor the programs it starts.
enum class ChildSession { ours, itsOwn };

// posix_spawn with `path` as argv[0] (no shell, no PATH search), the given
// standard input and output, nothing else inherited beyond standard error,
// default signal dispositions and an empty signal mask. The caller reaps
// the child.
[[nodiscard]] std::expected<pid_t, SystemError> spawnChild(const std::string& path,
                                                           const std::vector<std::string>& arguments,
                                                           ChildDescriptors descriptors,
                                                           ChildSession session = ChildSession::ours);

// Waits until the child has exited and reaps it.
[[nodiscard]] std::expected<ExitStatus, SystemError> waitForChild(pid_t pid);

// Reaps the child if it has exited, without waiting: its status then, none
// while it runs.
[[nodiscard]] std::expected<std::optional<ExitStatus>, SystemError> reapIfEnded(pid_t pid);

// Reaps the child on a thread of its own once it exits and tells `reaped`
// (when given) there; the caller does not wait, and no zombie is left
// behind. Without a thread to spare it waits here instead.
void reapInBackground(pid_t pid, std::function<void(ExitStatus)> reaped = {});

}  // namespace wf
