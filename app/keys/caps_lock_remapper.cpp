#include "app/keys/caps_lock_remapper.h"

#include "platform/base/diagnostics.h"

namespace wf {

bool CapsLockRemapper::sayUnavailableOnce() {
  if (remap_.isAvailable()) return false;
  if (!saidUnavailable_) logRawLine("CapsLockRemapper: No Caps Lock remap is available on this desktop");
  saidUnavailable_ = true;
  return true;
}

void CapsLockRemapper::apply() {
  if (sayUnavailableOnce()) return;
  auto applied = remap_.apply();
  if (!applied) {
    logRawLine("CapsLockRemapper: Failed to apply: " + applied.error().description());
    return;
  }
  logRawLine("CapsLockRemapper: Caps Lock → F18 active");
}

void CapsLockRemapper::restore() {
  if (sayUnavailableOnce()) return;
  auto restored = remap_.restore();
  // Caps Lock still sends F18 then: the line must not say it was restored.
  if (!restored) {
    logRawLine("CapsLockRemapper: Failed to restore: " + restored.error().description());
    return;
  }
  logRawLine("CapsLockRemapper: Caps Lock restored");
}

}  // namespace wf
