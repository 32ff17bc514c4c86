#pragma once
// Reading and writing the Caps Lock key's definition in the X server's
// keymap, and its lock (XkbCapsLockKeyAccess talks to the server; tests use
// a fake).
#include <expected>

#include "platform/caps_lock_remap.h"
#include "platform/linux/x11_rules/caps_lock_key.h"

namespace wf {

class CapsLockKeyAccess {
 public:
  virtual ~CapsLockKeyAccess() = default;
  [[nodiscard]] virtual std::expected<CapsLockKey, CapsLockRemapError> read() = 0;
  [[nodiscard]] virtual std::expected<void, CapsLockRemapError> write(const CapsLockKey& key) = 0;
  // Switches the Caps Lock lock off (the lock modifier's locked state);
  // nothing changes when it is off.
  [[nodiscard]] virtual std::expected<void, CapsLockRemapError> switchLockOff() = 0;
};

}  // namespace wf
