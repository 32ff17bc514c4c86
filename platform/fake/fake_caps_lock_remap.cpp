#include "platform/fake/fake_caps_lock_remap.h"

namespace wf {

std::expected<void, CapsLockRemapError> FakeCapsLockRemap::apply() {
  calls_.push_back(Call::apply);
  if (applyHook_) applyHook_();
  if (applyFailure_) return std::unexpected(CapsLockRemapError{*applyFailure_});
  return {};
}

std::expected<void, CapsLockRemapError> FakeCapsLockRemap::restore() {
  calls_.push_back(Call::restore);
  if (restoreFailure_) return std::unexpected(CapsLockRemapError{*restoreFailure_});
  return {};
}

}  // namespace wf
