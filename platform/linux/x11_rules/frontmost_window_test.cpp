/*
 * Checks two rules about the window in front: which window FrontmostWindow picks from a set of
 * facts, and which values of a stream ActiveWindowNotices announces. The first depends on its row
 * alone, while the second keeps state, so its steps run in order on one object.
 */
#include "platform/linux/x11_rules/frontmost_window.h"

#include <gtest/gtest.h>

#include "platform/linux/x11_rules/active_window_notices.h"

namespace wf {
namespace {

TEST(FrontmostWindow, TheActiveWindowOfALiveWindowManagerElseTheFocus) {
  // The ids all differ, so a wrong result shows which fact it was taken from.
  constexpr std::uint32_t root = 0x100;
  constexpr std::uint32_t check = 0x80020B;
  constexpr std::uint32_t active = 0x600006;
  constexpr std::uint32_t focus = 0x400002;
  using Facts = FrontmostWindow::Facts;
  struct Case {
    const char* name;
    Facts facts;
    std::optional<std::uint32_t> front;
  };
  // Each row gives the root, the check window, the window that one names, the active window,
  // whether it exists, and the focus.
  const Case cases[] = {
      {"live manager", {root, check, check, active, true, focus}, active},
      {"manager gone: its check window no longer exists", {root, check, std::nullopt, active, true, focus}, focus},
      {"check window reused by another client", {root, check, 0x999u, active, true, focus}, focus},
      {"active window destroyed", {root, check, check, active, false, focus}, focus},
      {"no active window", {root, check, check, 0u, false, focus}, focus},
      {"no manager", {root, std::nullopt, std::nullopt, std::nullopt, false, focus}, focus},
      {"no manager, focus follows the pointer", {root, std::nullopt, std::nullopt, std::nullopt, false, 1}, std::nullopt},
      {"no manager, nobody has the focus", {root, std::nullopt, std::nullopt, std::nullopt, false, 0}, std::nullopt},
      {"focus on the root", {root, std::nullopt, std::nullopt, std::nullopt, false, root}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FrontmostWindow::choose(c.facts), c.front) << c.name;
}

TEST(ActiveWindowNotices, TheMomentaryZeroBetweenWindowsKeepsTheLastOne) {
  ActiveWindowNotices notices;
  struct Step {
    std::uint32_t value;
    std::optional<std::uint32_t> announced;
  };
  // A repeated 0xB announces nothing, since it is already the last window; 0xA is announced again
  // after 0xB, although a zero came between.
  const Step steps[] = {{0, std::nullopt}, {0xA, 0xAu}, {0, std::nullopt}, {0xB, 0xBu},
                        {0xB, std::nullopt}, {0, std::nullopt}, {0xA, 0xAu}};
  for (const auto& step : steps) EXPECT_EQ(notices.note(step.value), step.announced) << step.value;
}

}  // namespace
}  // namespace wf
