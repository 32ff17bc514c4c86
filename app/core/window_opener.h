#pragma once
// Opening one of the application's windows by its identifier (see
// app_window.h): brings the window forward, making it first when it is not
// open. The Qt window router implements it; the controller holds it once
// the tray icon is on screen.
//
// Main thread only.
#include <string_view>

namespace wf {

class WindowOpener {
 public:
  virtual ~WindowOpener() = default;
  virtual void openWindow(std::string_view identifier) = 0;
};

}  // namespace wf
