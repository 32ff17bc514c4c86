#pragma once
// Other applications' windows through our X connection: which window is
// in front (FrontmostWindow's rules over the root's EWMH properties and
// the input focus), the application window behind a window (the one that
// carries WM_CLASS), its class, title and process, and bringing a window
// to the front (through the window manager when one is live, else by
// giving it the input focus). Every read survives windows that vanish
// meanwhile.
//
// Main thread only.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/x11_rules/frontmost_window.h"
#include "platform/linux/x11_connection.h"

namespace wf {

class X11Windows {
 public:
  struct Client {
    unsigned long window = 0;
    std::string windowClass;   // WM_CLASS, second part
    std::string instanceName;  // WM_CLASS, first part
    std::string title;
    pid_t pid = 0;  // _NET_WM_PID, else the X server's record of the client
    friend bool operator==(const Client&, const Client&) = default;
  };

  explicit X11Windows(X11Connection& connection) : connection_(connection) {}

  X11Connection& connection() const { return connection_; }

  FrontmostWindow::Facts facts();
  std::optional<unsigned long> frontmostWindow() { return FrontmostWindow::choose(facts()); }
  std::optional<Client> frontmostClient();
  // The application window at or around `window`.
  std::optional<Client> client(unsigned long window);
  bool exists(unsigned long window);
  bool windowManagerIsLive() { return FrontmostWindow::windowManagerIsLive(facts()); }
  // The root's _NET_ACTIVE_WINDOW (0 when absent).
  unsigned long activeWindowProperty();
  // The managed application windows (_NET_CLIENT_LIST), empty without a
  // window manager.
  std::vector<unsigned long> clientList();
  // Asks for `window` to come to the front with the keyboard focus.
  bool activate(unsigned long window);

 private:
  std::optional<std::vector<unsigned long>> windowsProperty(unsigned long window, const char* name);
  std::optional<std::string> textProperty(unsigned long window, const char* name, const char* type);
  std::optional<unsigned long> applicationWindow(unsigned long window);
  pid_t processOf(unsigned long window);

  X11Connection& connection_;
};

}  // namespace wf
