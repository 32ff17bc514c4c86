#pragma once
// The lock that makes this process the application's one instance: an
// exclusive flock on a lock file, held for the life of the object. The
// kernel releases it when the process ends however it ends, so a lock file
// left behind by a dead instance never blocks a new one.
#include <expected>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/base/files.h"

namespace wf {

class InstanceLock {
 public:
  // Takes the lock on `path` (created with mode 0600 when missing) without
  // waiting: the lock when this process now holds it, none when another
  // process does. Fails with the system's error when the file cannot be
  // opened or locked for another reason.
  static std::expected<std::optional<InstanceLock>, SystemError> tryTake(const std::string& path);

  InstanceLock(InstanceLock&&) noexcept = default;
  InstanceLock& operator=(InstanceLock&&) noexcept = default;

 private:
  explicit InstanceLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

}  // namespace wf
