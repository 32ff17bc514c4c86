#pragma once
// The two measurements the menu window makes at every rendering: the width
// of the key column that every shortcut row shares, and how tall the
// sections' scroll area may grow. Sizes in points.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// The narrowest key column, and the room around a key's name.
inline constexpr double minimumKeyColumnWidth = 16;
inline constexpr double keyColumnPadding = 8;
// What the screen keeps free above and below the menu.
inline constexpr double menuScreenReserve = 80;

// For every label ceil(its width) + 8, at least 16; the widest of them; 16
// for no labels. `width` measures a label in the key caps' font.
double keyColumnWidth(const std::vector<std::string>& labels, const std::function<double(std::string_view)>& width);

// max(0, available height − 80 − top − bottom); no cap without a screen.
std::optional<double> menuHeightCap(std::optional<double> availableHeight, double topHeight, double bottomHeight);

}  // namespace wf
