#pragma once
// A permission a test grants or withholds; counts the prompts it would show.
#include "platform/accessibility.h"

namespace wf {

class FakeAccessibility : public Accessibility {
 public:
  explicit FakeAccessibility(bool trusted = false) : trusted_(trusted) {}

  bool isProcessTrusted() const override {
    ++checks_;
    return trusted_;
  }
  bool isProcessTrustedPrompting() override {
    ++promptingChecks_;
    if (!trusted_) ++promptsShown_;
    return trusted_;
  }

  std::string untrustedReason() const override { return trusted_ ? std::string() : reason_; }

  void setTrusted(bool trusted) { trusted_ = trusted; }
  void setUntrustedReason(std::string reason) { reason_ = std::move(reason); }
  // Checks made with the prompt option, and how many of them found the
  // process untrusted (so the system would have shown its prompt).
  int promptingChecks() const { return promptingChecks_; }
  int promptsShown() const { return promptsShown_; }
  // Checks made without the prompt option.
  int checks() const { return checks_; }

 private:
  bool trusted_;
  std::string reason_;
  int promptingChecks_ = 0;
  int promptsShown_ = 0;
  mutable int checks_ = 0;
};

}  // namespace wf
