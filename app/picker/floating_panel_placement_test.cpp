#include "app/picker/floating_panel_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace wf {
namespace {

// A 1440 × 900 screen whose top 30 points hold a panel bar.
const PanelScreen laptop{{0, 0, 1440, 900}, {0, 30, 1440, 870}};
// A second screen to its right.
const PanelScreen monitor{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};

TEST(FloatingPanelPlacement, OpensBelowThePointerKeptInsideItsScreen) {
  struct Case {
    const char* name;
    ScreenPoint pointer;
    PanelSize size;
    std::vector<PanelScreen> screens;
    std::optional<std::size_t> primary;
    std::optional<ScreenPoint> origin;
  };
  const Case cases[] = {
      {"centred across the pointer, 10 below it", {700, 300}, {360, 100}, {laptop}, 0, ScreenPoint{520, 310}},
      {"3 points from the right edge", {1437, 300}, {360, 100}, {laptop}, 0, ScreenPoint{1440 - 8 - 360, 310}},
      {"at the left edge", {2, 300}, {360, 100}, {laptop}, 0, ScreenPoint{8, 310}},
      {"near the bottom it covers the pointer", {700, 880}, {360, 200}, {laptop}, 0, ScreenPoint{520, 900 - 8 - 200}},
      {"near the top it stays below the bar", {700, 5}, {360, 100}, {laptop}, 0, ScreenPoint{520, 38}},
      {"taller than the screen keeps the bottom margin", {700, 300}, {360, 1000}, {laptop}, 0,
       ScreenPoint{520, 900 - 8 - 1000}},
      {"wider than the screen keeps the left margin", {700, 300}, {1500, 100}, {laptop}, 0, ScreenPoint{8, 310}},
      {"the screen under the pointer, not the primary", {2000, 500}, {480, 300}, {laptop, monitor}, 0,
       ScreenPoint{1760, 510}},
      {"off every screen: the primary", {-500, 300}, {360, 100}, {laptop, monitor}, 1, ScreenPoint{1448, 310}},
      {"no screen at all", {700, 300}, {360, 100}, {}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(placeFloatingPanel(c.pointer, c.screens, c.primary, c.size), c.origin);
  }
}

}  // namespace
}  // namespace wf
