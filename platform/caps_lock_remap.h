#pragma once
// Making the physical Caps Lock key send F18 (the key the interceptor turns
// into the Vetch key) and giving Caps Lock its previous mapping back.
//
// A desktop may offer no way to remap the key at all; then isAvailable() is
// false, and apply and restore change nothing.
//
// Main thread; each call returns once the change is in force.
#include <expected>
#include <string>

namespace wf {

struct CapsLockRemapError {
  std::string text;
  std::string description() const { return text; }
};

class CapsLockRemap {
 public:
  virtual ~CapsLockRemap() = default;

  // Whether this desktop can remap Caps Lock. Fixed for the process's life.
  virtual bool isAvailable() const = 0;

  // Caps Lock sends F18.
  [[nodiscard]] virtual std::expected<void, CapsLockRemapError> apply() = 0;
  // The previous mapping back.
  [[nodiscard]] virtual std::expected<void, CapsLockRemapError> restore() = 0;
};

}  // namespace wf
