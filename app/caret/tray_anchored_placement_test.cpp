#include "app/caret/tray_anchored_placement.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// A 1280 × 800 screen with a 28-point panel at the top, and a second
// screen to its right with its panel at the bottom.
const ScreenArea leftScreen{{0, 0, 1280, 800}, {0, 28, 1280, 772}};
const ScreenArea rightScreen{{1280, 0, 1920, 1080}, {1280, 0, 1920, 1040}};

struct Case {
  const char* name;
  std::optional<ScreenRect> tray;
  std::vector<ScreenArea> screens;
  std::optional<TrayPointer> pointer;
  double width;
  std::optional<TrayAnchoredPlacement> expected;
};

TEST(PlaceBesideTray, FollowsTheTrayIconAndFallsBackToTheTopRight) {
  const double h = 40;
  for (const Case& c : std::vector<Case>{
           {"centred under the icon", ScreenRect{600, 2, 24, 24}, {leftScreen}, std::nullopt, 200,
            TrayAnchoredPlacement{512, 34, leftScreen.available}},
           {"pushed left near the right edge", ScreenRect{1257, 1, 22, 26}, {leftScreen}, std::nullopt, 200,
            TrayAnchoredPlacement{1074, 34, leftScreen.available}},
           {"kept 6 from the left edge", ScreenRect{3, 2, 20, 24}, {leftScreen}, std::nullopt, 200,
            TrayAnchoredPlacement{6, 34, leftScreen.available}},
           {"too wide: the right limit wins", ScreenRect{600, 2, 24, 24}, {leftScreen}, std::nullopt, 1300,
            TrayAnchoredPlacement{-26, 34, leftScreen.available}},
           {"the screen holding the icon, above a bottom panel", ScreenRect{3000, 1050, 24, 24}, {leftScreen, rightScreen},
            std::nullopt, 200, TrayAnchoredPlacement{2912, 994, rightScreen.available}},
           {"no tray geometry: top right of the pointer's screen", std::nullopt, {leftScreen, rightScreen},
            TrayPointer{1500, 500}, 200, TrayAnchoredPlacement{2994, 6, rightScreen.available}},
           {"no tray and no pointer: the first screen", std::nullopt, {leftScreen, rightScreen}, std::nullopt, 200,
            TrayAnchoredPlacement{1074, 34, leftScreen.available}},
           {"an icon on no screen counts as none", ScreenRect{-500, -500, 20, 20}, {leftScreen}, TrayPointer{10, 10}, 200,
            TrayAnchoredPlacement{1074, 34, leftScreen.available}},
           {"a panel that keeps no room: below the icon itself", ScreenRect{1256, 0, 24, 28},
            {ScreenArea{{0, 0, 1280, 800}, {0, 0, 1280, 800}}}, std::nullopt, 200,
            TrayAnchoredPlacement{1074, 34, ScreenRect{0, 0, 1280, 800}}},
           {"no screen at all", ScreenRect{600, 2, 24, 24}, {}, std::nullopt, 200, std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(placeBesideTray(c.tray, c.screens, c.pointer, c.width, h), c.expected);
  }
}

}  // namespace
}  // namespace wf
