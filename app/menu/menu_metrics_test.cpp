/*
 * Checks both measurements against fixed numbers, with a lookup table in place of a real font.
 */
#include "app/menu/menu_metrics.h"

#include <gtest/gtest.h>

#include <map>

namespace wf {
namespace {

TEST(KeyColumnWidth, TheWidestLabelRoundedUpWithItsPadding) {
  const std::map<std::string, double, std::less<>> widths = {{"D", 7.0}, {"Space", 20.2}, {"F12", 21.0}, {"—", 8.5}};
  // The result of find is used unchecked, so a label in a case must also be in the table.
  auto width = [&](std::string_view label) { return widths.find(label)->second; };
  struct Case {
    const char* name;
    std::vector<std::string> labels;
    double expected;
  };
  // D gives 7 + 8 = 15 and is raised to 16; Space gives ceil(20.2) + 8 = 29.
  for (const Case& c : std::vector<Case>{
           {"no labels", {}, 16},
           {"one narrow letter", {"D"}, 16},
           {"a fraction rounds up", {"Space"}, 29},
           {"the widest wins", {"D", "Space", "F12", "—"}, 29},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keyColumnWidth(c.labels, width), c.expected);
  }
}

TEST(MenuHeightCap, LeavesRoomForTheTopFooterAndScreenReserve) {
  EXPECT_EQ(menuHeightCap(1000, 100, 60), 760);
  EXPECT_EQ(menuHeightCap(200, 100, 60), 0);
  EXPECT_EQ(menuHeightCap(std::nullopt, 100, 60), std::nullopt);
}

}  // namespace
}  // namespace wf
