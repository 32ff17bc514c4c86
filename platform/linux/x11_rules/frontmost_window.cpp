/*
 * Decides from facts already gathered, without asking the X server, so the result depends on
 * nothing but the Facts passed in.
 */
#include "platform/linux/x11_rules/frontmost_window.h"

namespace wf {

bool FrontmostWindow::windowManagerIsLive(const Facts& facts) {
  // checkWindow holds a value once the first test passes, so an absent checkWindowNamesItself
  // compares unequal and the manager counts as gone.
  return facts.checkWindow && *facts.checkWindow != none && facts.checkWindowNamesItself == facts.checkWindow;
}

std::optional<std::uint32_t> FrontmostWindow::choose(const Facts& facts) {
  if (windowManagerIsLive(facts) && facts.activeWindow && *facts.activeWindow != none && facts.activeWindowExists)
    return facts.activeWindow;
  if (facts.focus == none || facts.focus == pointerRoot || facts.focus == facts.root) return std::nullopt;
  return facts.focus;
}

}  // namespace wf
