#pragma once
// The root's _NET_ACTIVE_WINDOW as it changes: while the focus moves from
// one window to another it is 0 for a moment, which means "unknown" and
// keeps the last window; the same window again is no news.
#include <cstdint>
#include <optional>

namespace wf {

class ActiveWindowNotices {
 public:
  // The window to announce for this value, if any.
  std::optional<std::uint32_t> note(std::uint32_t window);

 private:
  std::optional<std::uint32_t> last_;
};

}  // namespace wf
