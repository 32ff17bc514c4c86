/*
 * Announces a window only if it is nonzero and not the last one.
 */
#include "platform/linux/x11_rules/active_window_notices.h"

namespace wf {

std::optional<std::uint32_t> ActiveWindowNotices::note(std::uint32_t window) {
  if (window == 0 || window == last_) return std::nullopt;
  last_ = window;
  return window;
}

}  // namespace wf
