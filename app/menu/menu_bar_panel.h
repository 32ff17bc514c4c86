#pragma once
// The menu window as the application core sees it: the window that a
// double tap of the Vetch key shows and hides, and that hides before a
// menu row's action runs in the user's application. The menu's Qt window
// implements it and registers itself with AppState::setMenuBarPanel when
// it is first shown (and unregisters as it goes).
//
// On X11 the window is activated when shown (it must take the keyboard);
// a click elsewhere is noticed as the window losing the focus, which is
// how the application core hides it after an outside click.
//
// Main thread only.
#include <functional>

#include "platform/base/published.h"

namespace wf {

class MenuBarPanel {
 public:
  virtual ~MenuBarPanel() = default;

  virtual bool isVisible() const = 0;
  // Hides the window.
  virtual void orderOut() = 0;
  // Shows the window in front of the others with the keyboard.
  virtual void makeKeyAndOrderFront() = 0;
  // Calls `handler` each time the window loses the focus while visible
  // (the user clicked or switched elsewhere), until the subscription is
  // dropped. Not called for orderOut().
  virtual Subscription onFocusLost(std::function<void()> handler) = 0;
};

}  // namespace wf
