/*
 * Logs the lack of key interception once per object: `told_` is never cleared, even if access
 * returns and fails again.
 */
#include "platform/linux/linux_accessibility.h"

#include "platform/base/diagnostics.h"

namespace wf {

bool LinuxAccessibility::isProcessTrustedPrompting() {
  if (isProcessTrusted()) return true;
  if (!told_) {
    told_ = true;
    logLine("Keyboard access is not available: no keyboard backend can intercept keys in this session");
  }
  return false;
}

}  // namespace wf
