/*
 * Works out one sentence naming the first obstacle to holding the key, and takes an empty sentence
 * as trust. The sentence is rebuilt from the keyboard at each check, so the answer can change
 * while the program runs.
 */
#include "platform/linux/x11_accessibility.h"

#include <cstdlib>

#include "platform/base/diagnostics.h"

namespace wf {

bool X11Accessibility::isWaylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return (wayland && *wayland) || (type && std::string(type) == "wayland");
}

std::string X11Accessibility::reason() const {
  if (!keyboard_) {
    if (waylandSession_) return "The Vetch key needs an X11 session: this Wayland session has no X11 display";
    return "The Vetch key needs an X11 session: " + noDisplay_;
  }
  const auto support = keyboard_->support();
  std::string missing;
  // Joined in this order: with XTest and XInput 2.2 absent, the text ends in "XTest, XInput 2.2".
  for (auto [present, name] : {std::pair{support.xtest, "XTest"}, std::pair{support.xkb, "XKB"},
                               std::pair{support.xinput22, "XInput 2.2"}})
    if (!present) missing += (missing.empty() ? "" : ", ") + std::string(name);
  if (!missing.empty()) return "The Vetch key needs the X server's XTest, XKB and XInput 2.2 extensions; it lacks " + missing;
  if (!keyboard_->canGrabVetchKey())
    return "Another program has taken the Caps Lock key, so it cannot be the Vetch key (is Wrenfold running twice?)";
  return {};
}

bool X11Accessibility::isProcessTrustedPrompting() {
  const std::string why = reason();
  std::string line = why;
  if (why.empty() && waylandSession_) line = "This is a Wayland session: the Vetch key reaches X11 windows only";
  // The set outlives a change of reason, so one that goes away and returns is not printed again.
  // The Wayland notice leaves `why` empty and so does not deny trust.
  if (!line.empty() && told_.insert(line).second) logLine(line);
  return why.empty();
}

}  // namespace wf
