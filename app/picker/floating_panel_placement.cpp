#include "app/picker/floating_panel_placement.h"

#include <algorithm>

namespace wf {

namespace {

constexpr double margin = 8;
constexpr double gapBelowPointer = 10;

}  // namespace

std::optional<ScreenPoint> placeFloatingPanel(ScreenPoint pointer, std::span<const PanelScreen> screens,
                                              std::optional<std::size_t> primaryScreen, PanelSize size) {
  const PanelScreen* screen = nullptr;
  for (const PanelScreen& candidate : screens)
    if (candidate.frame.contains(pointer)) {
      screen = &candidate;
      break;
    }
  if (!screen && primaryScreen && *primaryScreen < screens.size()) screen = &screens[*primaryScreen];
  if (!screen) return std::nullopt;

  const ScreenRect& v = screen->available;
  // The outer bound is applied last, so it is the one that holds when the
  // panel does not fit: the left margin across, the bottom margin down.
  const double x = std::max(v.x + margin, std::min(v.x + v.width - size.width - margin, pointer.x - size.width / 2));
  const double y =
      std::min(v.y + v.height - size.height - margin, std::max(v.y + margin, pointer.y + gapBelowPointer));
  return ScreenPoint{x, y};
}

}  // namespace wf
