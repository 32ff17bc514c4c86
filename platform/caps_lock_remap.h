#pragma once
// Makes the physical Caps Lock key send F18 (the key the interceptor turns
// into the Vetch key) and puts the previous mapping back.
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
  virtual std::expected<void, CapsLockRemapError> apply() = 0;    // Caps Lock sends F18
  virtual std::expected<void, CapsLockRemapError> restore() = 0;  // the previous mapping back
};

}  // namespace wf
