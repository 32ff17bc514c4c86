#pragma once
// A login-item registration a test arranges; it can make the next changes
// fail with a given error.
#include <optional>

#include "platform/login_items.h"

namespace wf {

class FakeLoginItems final : public LoginItems {
 public:
  bool isRegistered() const override { return registered_; }
  [[nodiscard]] std::expected<void, SystemError> registerApplication() override { return change(true); }
  [[nodiscard]] std::expected<void, SystemError> unregisterApplication() override { return change(false); }

  void setRegistered(bool registered) { registered_ = registered; }
  // While set, changes fail with this error and change nothing.
  void setFailure(std::optional<SystemError> failure) { failure_ = failure; }
  int changeCount() const { return changes_; }

 private:
  [[nodiscard]] std::expected<void, SystemError> change(bool registered) {
    ++changes_;
    if (failure_) return std::unexpected(*failure_);
    registered_ = registered;
    return {};
  }
  bool registered_ = false;
  std::optional<SystemError> failure_;
  int changes_ = 0;
};

}  // namespace wf
