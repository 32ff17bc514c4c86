// Which picture a tray slot gets: the wide one (face and minutes side by
// side) only where the slot is as wide for its height; the square one
// where the slot would shrink it (XEmbed trays give square slots). The tooltip carries the minutes with the meeting's title.
#include "app/menu/tray_slot.h"

#include <gtest/gtest.h>

#include "app/menu/status_item_tool_tip.h"

namespace wf {
namespace {

TEST(TraySlot, TheWidePictureOnlyWhereItKeepsItsHeight) {
  // The face with "12m": 43 × 18 points.
  const struct {
    const char* name;
    double width, height;
    bool wide;
  } cases[] = {
      {"trayer's slot, narrower than high", 22, 26, false},
      {"a square slot", 24, 24, false},
      {"a large square slot", 48, 48, false},
      {"a slot of the picture's size", 43, 18, true},
      {"a slot twice the picture's size", 86, 36, true},
      {"a wide, low slot", 60, 16, true},
      {"a slot a little too narrow", 40, 18, true},
      {"a slot a third too narrow", 30, 18, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto slot = TraySlot::make(c.width, c.height);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->takesWide(43, 18), c.wide);
  }
  EXPECT_DOUBLE_EQ(TraySlot::make(22, 26)->side(), 22);
  EXPECT_FALSE(TraySlot::make(0, 0));
  EXPECT_FALSE(TraySlot::make(22, -1));
}

TEST(TraySlot, TheSquarePictureShowsTheMinutesWithoutTheirUnit) {
  EXPECT_EQ(TraySlot::squareText("12m"), "12");
  EXPECT_EQ(TraySlot::squareText("60m"), "60");
  EXPECT_EQ(TraySlot::squareText("1m"), "1");
  EXPECT_EQ(TraySlot::squareText("now"), "now");
  EXPECT_EQ(TraySlot::squareText("m"), "m");
}

TEST(StatusItemToolTip, NamesTheMeetingWithTheMinutes) {
  const struct {
    const char* name;
    std::optional<std::string> text, title;
    std::string tip;
  } cases[] = {
      {"no meeting", std::nullopt, std::nullopt, "Wrenfold"},
      {"minutes", "12m", "Standup", "Wrenfold\nStandup: 12m"},
      {"started", "now", "Design review", "Wrenfold\nDesign review: now"},
      {"a meeting without a title", "5m", "", "Wrenfold\nNext meeting: 5m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(statusItemToolTip(c.text, c.title), c.tip);
  }
}

}  // namespace
}  // namespace wf
