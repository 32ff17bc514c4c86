#pragma once
// The permission on X11. There is nothing to grant: the process is trusted
// when an X11 display is reachable with the extensions the keyboard needs
// (XTest, XKB, XInput 2.2) and the Vetch key's key can be grabbed (nobody
// else holds it). Otherwise untrustedReason says why in the user's words,
// and the prompting check prints that once as a diagnostic line instead of
// a system prompt; repeated checks print nothing new, so the start-up wait
// can go on re-checking quietly.
//
// In a Wayland session with XWayland the keyboard reaches X11 windows only:
// that is said once, and the process counts as trusted.
//
// Main thread only.
#include <set>
#include <string>

#include "platform/accessibility.h"
#include "platform/linux/x11_keyboard.h"

namespace wf {

class X11Accessibility : public Accessibility {
 public:
  // `keyboard` is null without an X11 display; `noDisplay` then says why
  // (the connection's error), and `waylandSession` whether this is Wayland.
  X11Accessibility(X11Keyboard* keyboard, std::string noDisplay, bool waylandSession)
      : keyboard_(keyboard), noDisplay_(std::move(noDisplay)), waylandSession_(waylandSession) {}

  bool isProcessTrusted() const override { return reason().empty(); }
  bool isProcessTrustedPrompting() override;
  std::string untrustedReason() const override { return reason(); }

  // Whether this is a Wayland session, from the environment.
  static bool isWaylandSession();

 private:
  std::string reason() const;

  X11Keyboard* keyboard_;
  std::string noDisplay_;
  bool waylandSession_;
  std::set<std::string> told_;
};

}  // namespace wf
