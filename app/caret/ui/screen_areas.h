#pragma once
// The screens as the placement rules see them (primary first), and Qt
// rectangles in their terms.
#include <QRect>
#include <optional>
#include <vector>

#include "app/caret/tray_anchored_placement.h"

namespace wf {

std::vector<ScreenArea> screenAreas();
std::optional<ScreenRect> screenRect(const std::optional<QRect>& rect);

}  // namespace wf
