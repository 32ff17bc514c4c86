#include "app/caret/tray_anchored_placement.h"

#include <algorithm>

namespace wf {

std::optional<TrayAnchoredPlacement> placeBesideTray(std::optional<ScreenRect> trayIcon,
                                                     const std::vector<ScreenArea>& screens,
                                                     std::optional<TrayPointer> pointer, double width, double height) {
  constexpr double margin = trayAnchoredMargin;
  if (trayIcon) {
    auto screen = std::find_if(screens.begin(), screens.end(),
                               [&](const ScreenArea& area) { return area.frame.intersects(*trayIcon); });
    if (screen != screens.end()) {
      const ScreenRect& v = screen->available;
      const double centreX = trayIcon->x + trayIcon->width / 2;
      const double x = std::min(v.right() - margin - width, std::max(centreX - width / 2, v.left() + margin));
      const bool trayAtBottom =
          trayIcon->y + trayIcon->height / 2 > screen->frame.y + screen->frame.height / 2;
      // Below the icon and the menu bar or panel that holds it, or above a
      // bottom one (a panel need not keep its room off the usable area).
      const double y = trayAtBottom ? std::min(v.bottom(), trayIcon->top()) - margin - height
                                    : std::max(v.top(), trayIcon->bottom()) + margin;
      return TrayAnchoredPlacement{x, y, v};
    }
  }
  if (screens.empty()) return std::nullopt;
  const ScreenArea* screen = &screens.front();
  if (pointer) {
    auto under = std::find_if(screens.begin(), screens.end(),
                              [&](const ScreenArea& area) { return area.frame.contains(pointer->x, pointer->y); });
    if (under != screens.end()) screen = &*under;
  }
  const ScreenRect& v = screen->available;
  return TrayAnchoredPlacement{v.right() - margin - width, v.top() + margin, v};
}

}  // namespace wf
