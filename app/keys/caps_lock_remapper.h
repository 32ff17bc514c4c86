#pragma once
// Makes the physical Caps Lock key send F18 (the key the interceptor turns
// into the Vetch key) and takes that mapping away again, through the
// desktop's Caps Lock remap. Every outcome is one "CapsLockRemapper: "
// line; nothing is reported to the caller. A desktop that has no remap is
// said once, and then left alone.
//
// Main thread; each call returns once the change is in force.
#include "platform/caps_lock_remap.h"

namespace wf {

class CapsLockRemapper {
 public:
  explicit CapsLockRemapper(CapsLockRemap& remap) : remap_(remap) {}

  void apply();
  void restore();

 private:
  // True when the desktop has no remap; the first time, says so.
  bool sayUnavailableOnce();

  CapsLockRemap& remap_;
  bool saidUnavailable_ = false;
};

}  // namespace wf
