#pragma once
// Which window is in front, from what the X server says. With a window
// manager that follows the desktop conventions (EWMH) it is the root's
// _NET_ACTIVE_WINDOW; but a window manager that exited leaves its
// properties behind, pointing at windows that are gone, so the manager
// counts as live only while its check window (_NET_SUPPORTING_WM_CHECK on
// the root) exists and names itself, and the active window only while it
// exists. Otherwise, and without a window manager, the window with the
// input focus is in front, unless the focus is nowhere (None) or follows
// the pointer (PointerRoot), or is the root itself.
#include <cstdint>
#include <optional>

namespace wf {

struct FrontmostWindow {
  static constexpr std::uint32_t none = 0;
  static constexpr std::uint32_t pointerRoot = 1;

  struct Facts {
    std::uint32_t root = 0;
    std::optional<std::uint32_t> checkWindow;          // the root's _NET_SUPPORTING_WM_CHECK
    std::optional<std::uint32_t> checkWindowNamesItself;  // that window's own property; absent when it is gone
    std::optional<std::uint32_t> activeWindow;         // the root's _NET_ACTIVE_WINDOW
    bool activeWindowExists = false;
    std::uint32_t focus = none;                        // XGetInputFocus
  };

  static bool windowManagerIsLive(const Facts& facts);
  static std::optional<std::uint32_t> choose(const Facts& facts);
};

}  // namespace wf
