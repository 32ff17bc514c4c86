#pragma once
// The permission as Linux has it: there is no per-application switch, so
// the process counts as trusted exactly when the keyboard backend can
// intercept keys in this session. The prompting check cannot show a system
// prompt; when keys cannot be intercepted it prints one diagnostic line
// the first time instead, so the start-up wait (which re-checks without
// prompting) never repeats it.
#include "platform/accessibility.h"
#include "platform/event_tap.h"

namespace wf {

class LinuxAccessibility : public Accessibility {
 public:
  explicit LinuxAccessibility(const EventTap& keyboard) : keyboard_(keyboard) {}

  bool isProcessTrusted() const override { return keyboard_.canInterceptKeys(); }
  bool isProcessTrustedPrompting() override;

 private:
  const EventTap& keyboard_;
  bool told_ = false;
};

}  // namespace wf
