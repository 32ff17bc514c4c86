#include "app/menu/shortcut_row_widths.h"

#include <algorithm>

namespace wf {

ShortcutRowWidths ShortcutRowWidths::titleFirst(double room, double titleWidth, double detailWidth, double gap) {
  const double texts = std::max(0.0, room - gap);
  const double title = std::clamp(titleWidth, 0.0, texts);
  const double detail = std::clamp(detailWidth, 0.0, texts - title);
  return {.title = texts - detail, .detail = detail};
}

}  // namespace wf
