#include "app/menu/shortcut_row_widths.h"

#include <gtest/gtest.h>

#include <vector>

namespace wf {
namespace {

// A row of 240 points right of its key column, 6 between the texts: 234
// for the two texts.
TEST(ShortcutRowWidths, TheTitleKeepsItsWidthAndTheDetailTakesTheRest) {
  struct Case {
    const char* name;
    double title;
    double detail;
    ShortcutRowWidths expected;
  };
  for (const Case& c : std::vector<Case>{
           {"both fit: the detail whole at the end, the title up to it", 100, 80, {.title = 154, .detail = 80}},
           {"a long title beside a long detail keeps the title, the detail is cut", 125, 160,
            {.title = 125, .detail = 109}},
           {"a short title leaves the detail more than half the row", 40, 170, {.title = 64, .detail = 170}},
           {"both fit exactly", 134, 100, {.title = 134, .detail = 100}},
           {"a title as wide as the room leaves nothing for the detail", 234, 20, {.title = 234, .detail = 0}},
           {"a title wider than the row is cut to it", 300, 50, {.title = 234, .detail = 0}},
           {"no detail", 50, 0, {.title = 234, .detail = 0}},
       }) {
    SCOPED_TRACE(c.name);
    const ShortcutRowWidths widths = ShortcutRowWidths::titleFirst(240, c.title, c.detail, 6);
    EXPECT_DOUBLE_EQ(widths.title, c.expected.title);
    EXPECT_DOUBLE_EQ(widths.detail, c.expected.detail);
  }
}

TEST(ShortcutRowWidths, ARowNarrowerThanTheGapHasNoRoomForEither) {
  const ShortcutRowWidths widths = ShortcutRowWidths::titleFirst(4, 50, 30, 6);
  EXPECT_EQ(widths.title, 0);
  EXPECT_EQ(widths.detail, 0);
}

}  // namespace
}  // namespace wf
