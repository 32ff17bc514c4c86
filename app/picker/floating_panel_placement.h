#pragma once
// Where a floating panel opens: on the screen under the mouse pointer (the
// first in the desktop's order whose area holds it, else the primary
// screen), centred across the pointer with its top edge 10 points below it,
// kept 8 points inside that screen's available area (without panels and
// docks). A panel wider than the room keeps the left margin; a panel taller
// than the room keeps the bottom margin and runs past the top, covering the
// pointer rather than leaving the screen at the bottom.
//
// Screen coordinates with the origin at the top left and y growing down.
#include <optional>
#include <span>

#include "app/picker/floating_panel_controller.h"

namespace wf {

struct ScreenPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  // The right and bottom edges are outside.
  bool contains(ScreenPoint p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct PanelScreen {
  // The whole screen.
  ScreenRect frame;
  // What windows may cover.
  ScreenRect available;
};

// The top-left corner of a panel of `size`; none when there is no screen at
// all (the panel then stays where it is).
std::optional<ScreenPoint> placeFloatingPanel(ScreenPoint pointer, std::span<const PanelScreen> screens,
                                              std::optional<std::size_t> primaryScreen, PanelSize size);

}  // namespace wf
