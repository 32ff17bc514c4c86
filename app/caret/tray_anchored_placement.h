#pragma once
// Where a window that belongs to the tray icon goes (Caret's feedback
// bubble, the menu window): centred under the tray icon, 6 points below it
// and below the top of the screen's usable area, or, when the tray sits at
// the bottom of its screen, 6 points above both; kept 6 points inside the left and
// right edges, the right one winning when the window is too wide. Without
// the tray icon's geometry (some trays report none) or a screen under it:
// the top-right corner of the screen that holds the pointer, else of the
// first screen. No screen at all: nowhere.
//
// Screen coordinates with the origin at the top left, y downwards.
#include <optional>
#include <vector>

namespace wf {

struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double right() const { return x + width; }
  double top() const { return y; }
  double bottom() const { return y + height; }
  bool intersects(const ScreenRect& other) const {
    return left() < other.right() && other.left() < right() && top() < other.bottom() && other.top() < bottom();
  }
  bool contains(double px, double py) const { return px >= left() && px < right() && py >= top() && py < bottom(); }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ScreenArea {
  ScreenRect frame;
  // Without panels and docks.
  ScreenRect available;
};

struct TrayAnchoredPlacement {
  double x = 0;
  double y = 0;
  // The usable area of the chosen screen.
  ScreenRect available;
  friend bool operator==(const TrayAnchoredPlacement&, const TrayAnchoredPlacement&) = default;
};

inline constexpr double trayAnchoredMargin = 6;

struct TrayPointer {
  double x = 0;
  double y = 0;
};

// `screens` in the system's order, the primary screen first.
std::optional<TrayAnchoredPlacement> placeBesideTray(std::optional<ScreenRect> trayIcon,
                                                     const std::vector<ScreenArea>& screens,
                                                     std::optional<TrayPointer> pointer, double width, double height);

}  // namespace wf
