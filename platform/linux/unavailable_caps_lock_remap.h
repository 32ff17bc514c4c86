#pragma once
// The Caps Lock remap of a desktop that offers none yet: nothing is ever
// run, and every call says so.
#include "platform/caps_lock_remap.h"

namespace wf {

class UnavailableCapsLockRemap final : public CapsLockRemap {
 public:
  bool isAvailable() const override { return false; }
  [[nodiscard]] std::expected<void, CapsLockRemapError> apply() override { return std::unexpected(unavailable()); }
  [[nodiscard]] std::expected<void, CapsLockRemapError> restore() override { return std::unexpected(unavailable()); }

 private:
  static CapsLockRemapError unavailable() { return {"no Caps Lock remap is available on this desktop"}; }
};

}  // namespace wf
