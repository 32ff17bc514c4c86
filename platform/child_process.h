#pragma once
// Starting and reaping a child process with plain POSIX calls, for whoever
// needs more of the child than ProcessRunner offers (a socket as its
// standard input and output, say) and for PosixProcessRunner itself.
#include <sys/types.h>

#include <expected>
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

// posix_spawn with `path` as argv[0] (no shell, no PATH search), the given
// standard input and output, nothing else inherited beyond standard error,
// default signal dispositions and an empty signal mask. The caller reaps
// the child.
[[nodiscard]] std::expected<pid_t, SystemError> spawnChild(const std::string& path,
                                                           const std::vector<std::string>& arguments,
                                                           ChildDescriptors descriptors);

// Waits until the child has exited and reaps it.
[[nodiscard]] std::expected<ExitStatus, SystemError> waitForChild(pid_t pid);

}  // namespace wf
