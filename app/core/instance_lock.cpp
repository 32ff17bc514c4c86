/*
 * Turns one non-blocking flock attempt into three outcomes: lock held, lock held elsewhere, or
 * system error.
 */
#include "app/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace wf {

std::expected<std::optional<InstanceLock>, SystemError> InstanceLock::tryTake(const std::string& path) {
  // O_CLOEXEC matters: a child that inherited the descriptor across exec would keep the flock
  // after this process ended.
  UniqueFd fd(openAtRetrying(AT_FDCWD, path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) return std::unexpected(SystemError{errno});
  int result;
  do {
    result = ::flock(fd.get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return std::optional<InstanceLock>(InstanceLock(std::move(fd)));
  if (errno == EWOULDBLOCK) return std::optional<InstanceLock>();
  return std::unexpected(SystemError{errno});
}

}  // namespace wf
