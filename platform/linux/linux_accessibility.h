#pragma once
// The permission as Linux has it: there is no per-application switch, so
// the process counts as trusted exactly when the keyboard backend can
// intercept keys in this session. The prompting check cannot show a system
// prompt; when keys cannot be intercepted it prints one diagnostic line
// the first time instead, so the start-up wait (which re-checks without
// prompting) never repeats it.
#include <string>
#include <utility>

#include "platform/accessibility.h"
#include "platform/event_tap.h"

namespace wf {

class LinuxAccessibility : public Accessibility {
 public:
  // `reason`: why no keyboard backend can intercept keys, in the user's
  // words, for the Accessibility row; empty when unknown.
  explicit LinuxAccessibility(const EventTap& keyboard, std::string reason = {})
      : keyboard_(keyboard), reason_(std::move(reason)) {}

  bool isProcessTrusted() const override { return keyboard_.canInterceptKeys(); }
  bool isProcessTrustedPrompting() override;
  std::string untrustedReason() const override { return isProcessTrusted() ? std::string() : reason_; }

 private:
  const EventTap& keyboard_;
  std::string reason_;
  bool told_ = false;
};

}  // namespace wf
