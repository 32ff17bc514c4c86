#pragma once
// A Caps Lock remap a test arranges: available or not, and the cause each
// later apply or restore fails with. Every call is recorded in order.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/caps_lock_remap.h"

namespace wf {

class FakeCapsLockRemap final : public CapsLockRemap {
 public:
  enum class Call { apply, restore };

  bool isAvailable() const override { return available_; }
  [[nodiscard]] std::expected<void, CapsLockRemapError> apply() override;
  [[nodiscard]] std::expected<void, CapsLockRemapError> restore() override;

  void setAvailable(bool available) { available_ = available; }
  // Later applies (restores) fail with `cause`; none makes them succeed.
  void setApplyFailure(std::optional<std::string> cause) { applyFailure_ = std::move(cause); }
  void setRestoreFailure(std::optional<std::string> cause) { restoreFailure_ = std::move(cause); }
  // Runs inside each apply, before it answers.
  void onApply(std::function<void()> hook) { applyHook_ = std::move(hook); }

  const std::vector<Call>& calls() const { return calls_; }

 private:
  bool available_ = true;
  std::optional<std::string> applyFailure_;
  std::optional<std::string> restoreFailure_;
  std::function<void()> applyHook_;
  std::vector<Call> calls_;
};

}  // namespace wf
