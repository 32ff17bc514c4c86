/*
 * Checks the key table for duplicates, then both lookups against known rows, misses included.
 */
#include "platform/base/key_positions.h"

#include <gtest/gtest.h>

#include <set>

namespace wf {
namespace {

TEST(KeyPositions, EachStoredCodeAndEachKeyAppearsOnce) {
  std::set<std::uint16_t> macCodes;
  std::set<unsigned> evdevCodes;
  for (const KeyPosition& row : keyPositions()) {
    // Insert reports false for a duplicate. Both lookups return the first match, so a later row
    // with the same code would never be found.
    EXPECT_TRUE(macCodes.insert(row.macKeyCode).second) << row.macKeyCode;
    EXPECT_TRUE(evdevCodes.insert(row.evdevCode).second) << row.evdevCode;
  }
}

TEST(KeyPositions, XKeycodesTranslateByPosition) {
  struct Case {
    const char* name;
    unsigned x11Keycode;
    std::optional<std::uint16_t> macKeyCode;
  };
  // A is evdev 30, hence 38 here; 3 would wrap around if the offset were subtracted, and 255
  // becomes 247, which no row has.
  const Case cases[] = {
      {"A", 38, 0},          {"D", 40, 2},         {"Space", 65, 49},  {"Return", 36, 36},
      {"Tab", 23, 48},       {"Escape", 9, 53},    {"minus", 20, 27},  {"4", 13, 21},
      {"F1", 67, 122},       {"left arrow", 113, 123},
      {"below the offset", 3, std::nullopt},       {"unknown key", 255, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(macKeyCodeForX11Keycode(c.x11Keycode), c.macKeyCode);
  }
}

TEST(KeyPositions, RowsAreFoundByStoredCode) {
  const KeyPosition* f1 = keyPositionForMacKeyCode(122);
  ASSERT_NE(f1, nullptr);
  EXPECT_EQ(f1->evdevCode + x11KeycodeOffset, 67u);
  EXPECT_TRUE(f1->isFunctionKey);
  EXPECT_FALSE(f1->isNumericPad);
  // Stored codes skip from 51 to 53.
  EXPECT_EQ(keyPositionForMacKeyCode(52), nullptr);
}

}  // namespace
}  // namespace wf
