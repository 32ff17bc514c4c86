#pragma once
// The Caps Lock key's definition in the X server's keymap, through XKB on
// our connection. The key is the one named <CAPS> in the keymap's key
// names (the physical Caps Lock key, whatever it sends), else keycode 66.
// A write changes that key alone, on the core keyboard and so on every
// keyboard attached to it.
//
// Main thread only.
#include "platform/linux/x11_rules/caps_lock_key_access.h"
#include "platform/linux/x11_connection.h"

namespace wf {

class XkbCapsLockKeyAccess : public CapsLockKeyAccess {
 public:
  explicit XkbCapsLockKeyAccess(X11Connection& connection) : connection_(connection) {}

  [[nodiscard]] std::expected<CapsLockKey, CapsLockRemapError> read() override;
  [[nodiscard]] std::expected<void, CapsLockRemapError> write(const CapsLockKey& key) override;
  [[nodiscard]] std::expected<void, CapsLockRemapError> switchLockOff() override;

 private:
  X11Connection& connection_;
};

}  // namespace wf
