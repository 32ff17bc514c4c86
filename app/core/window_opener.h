#pragma once
// Opening one of the application's windows by its identifier (see
// app_window.h): brings the window forward, making it first when it is not
// open; or only makes it, hidden, for a window that something other than
// opening shows (the menu window, which shows its own panel). The Qt window
// router implements it; the controller holds it once the tray icon is on
// screen.
//
// Main thread only.
#include <string_view>

namespace wf {

class WindowOpener {
 public:
  virtual ~WindowOpener() = default;
  virtual void openWindow(std::string_view identifier) = 0;
  // Makes the window when it is not made yet, without showing it.
  virtual void prepareWindow(std::string_view identifier) = 0;
};

}  // namespace wf
