#pragma once
// The desktop on X11: the frontmost application is the application of the
// window in front (X11Windows), named by its desktop file where one
// matches (DesktopEntries) and else by its window class; its identifier is
// the desktop file's name, else the window class, except for the browsers
// the notebook knows, which keep the identifier they have on macOS
// (WindowClasses), so notes name the same browser on both systems.
//
// Activation notices come from the root window's _NET_ACTIVE_WINDOW
// changes (a window manager that follows EWMH is needed for them; a
// momentary 0 between two windows is no change), once per change of
// application. Activating an application brings back the window of it
// that was last in front, else one of its windows the window manager
// lists.
//
// Addresses, installed applications and the other notices are QtWorkspace's.
// Without an X11 display it is QtWorkspace. Main thread only.
#include <map>

#include "platform/linux/x11_rules/active_window_notices.h"
#include "platform/linux/x11_rules/desktop_entries.h"
#include "platform/linux/qt_workspace.h"
#include "platform/linux/x11_windows.h"

namespace wf {

class X11Workspace : public QtWorkspace {
 public:
  // `windows` may be null (no X11 display).
  X11Workspace(X11Windows* windows, DesktopEntries entries);

  std::optional<RunningApplication> frontmostApplication() const override;
  bool isRunning(const RunningApplication& application) const override;
  // By the identifier frontmostApplication gives a browser's window.
  std::optional<KnownBrowser> knownBrowser(const RunningApplication& application) const override;
  bool activate(const RunningApplication& application) override;
  Subscription onDidActivateApplication(std::function<void(const RunningApplication&)> handler) override {
    return activations_.add(std::move(handler));
  }

  // The application of a window's client, as frontmostApplication names it.
  RunningApplication applicationOf(const X11Windows::Client& client) const;

 private:
  void activeWindowChanged();

  X11Windows* windows_;
  DesktopEntries entries_;
  ActiveWindowNotices notices_;
  // The window of each application last seen in front.
  mutable std::map<pid_t, unsigned long> windowByProcess_;
  std::optional<RunningApplication> lastAnnounced_;
  detail::Slots<const RunningApplication&> activations_;
  Subscription events_;
};

}  // namespace wf
