/*
 * Reduces measured label widths and screen heights to two clamped sizes, depending on nothing but
 * the arguments.
 */
#include "app/menu/menu_metrics.h"

#include <algorithm>
#include <cmath>

namespace wf {

double keyColumnWidth(const std::vector<std::string>& labels, const std::function<double(std::string_view)>& width) {
  double widest = minimumKeyColumnWidth;
  for (const std::string& label : labels)
    widest = std::max(widest, std::max(minimumKeyColumnWidth, std::ceil(width(label)) + keyColumnPadding));
  return widest;
}

std::optional<double> menuHeightCap(std::optional<double> availableHeight, double topHeight, double bottomHeight) {
  if (!availableHeight) return std::nullopt;
  // A height of 200 with 100 above and 60 below would give −40, so the cap is 0.
  return std::max(0.0, *availableHeight - menuScreenReserve - topHeight - bottomHeight);
}

}  // namespace wf
