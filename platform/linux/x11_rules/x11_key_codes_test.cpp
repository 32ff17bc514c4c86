/*
 * Checks the tables that turn Mac key codes into X key codes and keysyms and back, and the mapping
 * between X modifier state, modifier flags and modifier keysyms. The first test sweeps codes 0 to
 * 127 for consistency without naming expected values, and the second pins single rows to exact
 * numbers. The last two start from an X state mask, take its flag, and check that the keysyms lead
 * back to the same flag.
 */
#include "platform/linux/x11_rules/x11_key_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/event_tap.h"
#include "platform/modifier_keys.h"

namespace wf {
namespace {

TEST(X11KeyCodes, EveryAssignableKeyHasAPositionAndComesBack) {
  // The keys a shortcut can be bound to, and every stored key code the
  // table knows, translate to an X key code and back to themselves.
  const std::set<std::uint16_t> assignable = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15,
                                              16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31,
                                              32, 33, 34, 35, 37, 38, 40, 44, 45, 46, 49, 36, 48};
  // X key codes already taken by a smaller Mac code. insert() answers false for a repeat, so a
  // failure names the shared position.
  std::set<unsigned> positions;
  for (std::uint16_t mac = 0; mac < 128; ++mac) {
    auto keycode = X11KeyCodes::x11KeycodeForMacKeyCode(mac);
    if (assignable.contains(mac)) {
      ASSERT_TRUE(keycode) << mac;
    }
    // A code outside the assignable set may have no X key code, as 63 has none in the next test.
    // Skipping it here keeps the dereferences below valid.
    if (!keycode) continue;
    EXPECT_TRUE(positions.insert(*keycode).second) << "two keys at X key code " << *keycode;
    EXPECT_EQ(X11KeyCodes::macKeyCodeForX11Keycode(*keycode), mac);
    EXPECT_TRUE(X11KeyCodes::keysymForMacKeyCode(mac)) << mac;
  }
}

TEST(X11KeyCodes, KeysTranslateByPosition) {
  struct Case {
    const char* name;
    std::uint16_t mac;
    unsigned keycode;
    std::uint32_t keysym;
    // Flags an event for this key carries with no modifier held; X11TapMachine ORs them into the
    // held ones.
    std::uint64_t intrinsicFlags;
  };
  // The X key codes are the Linux input codes plus 8: A is 30 there and 38 here, Escape 1 and 9.
  // Letters expect the unshifted keysym, so A gives 0x61, a lowercase a.
  const Case cases[] = {
      {"A", 0, 38, 0x61, 0},
      {"Z on the bottom row", 6, 52, 0x7A, 0},
      {"Return", 36, 36, 0xFF0D, 0},
      {"Escape", 53, 9, 0xFF1B, 0},
      {"Command is the left Control key", 55, 37, 0xFFE3, 0},
      {"Control is the left Super key", 59, 133, 0xFFEB, 0},
      {"Option is the left Alt key", 58, 64, 0xFFE9, 0},
      {"Caps Lock", 57, 66, 0xFFE5, 0},
      {"F18", 79, 196, 0xFFCF, ModifierFlag::function},
      {"Help is Insert", 114, 118, 0xFF63, ModifierFlag::function},
      {"left arrow", 123, 113, 0xFF51, ModifierFlag::function | ModifierFlag::numericPad},
      {"keypad 5", 87, 84, 0xFFB5, ModifierFlag::numericPad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(X11KeyCodes::x11KeycodeForMacKeyCode(c.mac), c.keycode);
    EXPECT_EQ(X11KeyCodes::macKeyCodeForX11Keycode(c.keycode), c.mac);
    EXPECT_EQ(X11KeyCodes::keysymForMacKeyCode(c.mac), c.keysym);
    EXPECT_EQ(X11KeyCodes::intrinsicFlagsForMacKeyCode(c.mac), c.intrinsicFlags);
  }
  // X key codes run from 8 to 255, so 7 is just below the range while 255 is legal but has no Mac
  // key. 65535 is the largest value the parameter type holds, and a lookup must answer empty for
  // it too.
  EXPECT_EQ(X11KeyCodes::macKeyCodeForX11Keycode(7), std::nullopt);
  EXPECT_EQ(X11KeyCodes::macKeyCodeForX11Keycode(255), std::nullopt);
  EXPECT_EQ(X11KeyCodes::x11KeycodeForMacKeyCode(65535), std::nullopt);
  EXPECT_EQ(X11KeyCodes::x11KeycodeForMacKeyCode(63), std::nullopt) << "Function has no key";
}

TEST(X11KeyCodes, ModifiersMapCommandToControlAndControlToSuper) {
  namespace F = ModifierFlag;
  struct Case {
    const char* name;
    unsigned state;
    std::uint64_t flags;
    std::vector<std::uint32_t> keysymsToHold;  // for typing `flags`
  };
  // The last row sets bits 4 and 7 together, 0x90, which X calls Mod2 and Mod5; neither may leak
  // into the flags.
  const Case cases[] = {
      {"nothing", 0, 0, {}},
      {"Control", X11KeyCodes::controlMask, F::command, {0xFFE3}},
      {"Super", X11KeyCodes::mod4Mask, F::control, {0xFFEB}},
      {"Alt", X11KeyCodes::mod1Mask, F::option, {0xFFE9}},
      {"Shift", X11KeyCodes::shiftMask, F::shift, {0xFFE1}},
      {"all four, held in a fixed order",
       X11KeyCodes::controlMask | X11KeyCodes::mod4Mask | X11KeyCodes::mod1Mask | X11KeyCodes::shiftMask,
       F::command | F::control | F::option | F::shift,
       {0xFFE3, 0xFFEB, 0xFFE9, 0xFFE1}},
      {"Num Lock and AltGr say nothing", (1u << 4) | (1u << 7), 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(X11KeyCodes::flagsForX11State(c.state), c.flags);
    // Vector equality includes the order, so the row with all four must give Control, Super, Alt,
    // Shift exactly so.
    EXPECT_EQ(X11KeyCodes::modifierKeysymsForFlags(c.flags), c.keysymsToHold);
    // Rebuilds the flags from the keysyms: 0xFFE3 alone must give command back, and the empty list
    // leaves 0.
    std::uint64_t back = 0;
    for (auto keysym : c.keysymsToHold) back |= X11KeyCodes::flagForModifierKeysym(keysym);
    EXPECT_EQ(back, c.flags);
  }
  EXPECT_EQ(X11KeyCodes::flagsForX11State(X11KeyCodes::lockMask), F::capsLock);
  // Caps Lock is read from the state but has no key to hold while typing, so these flags yield no
  // keysyms.
  EXPECT_TRUE(X11KeyCodes::modifierKeysymsForFlags(F::capsLock | F::function | F::numericPad).empty());
  EXPECT_EQ(X11KeyCodes::flagForModifierKeysym(0xFFE4), F::command) << "right Control";
  // An ordinary letter's keysym gives 0, so ORing it into a set of flags changes nothing.
  EXPECT_EQ(X11KeyCodes::flagForModifierKeysym(0x61), 0u);
}

// A combination a person recorded is shown with the names of the keys they
// held, whichever of a key's keysyms the server reported.
TEST(X11KeyCodes, EachModifierKeyIsShownUnderItsOwnName) {
  struct Case {
    const char* shownAs;
    unsigned state;
    std::vector<std::uint32_t> keysyms;
  };
  // The Alt row also lists the two Meta keysyms, 0xFFE7 and 0xFFE8, which must count as the same
  // modifier.
  const Case cases[] = {
      {"Ctrl", X11KeyCodes::controlMask, {0xFFE3, 0xFFE4}},
      {"Alt", X11KeyCodes::mod1Mask, {0xFFE9, 0xFFEA, 0xFFE7, 0xFFE8}},
      {"Shift", X11KeyCodes::shiftMask, {0xFFE1, 0xFFE2}},
      {"Super", X11KeyCodes::mod4Mask, {0xFFEB, 0xFFEC}},
  };
  // A flag without a row gives "(none)", which matches no expected name, so the check fails with a
  // readable value.
  auto nameOfFlag = [](std::uint64_t flag) -> std::string_view {
    for (const ModifierKeyFlag& row : modifierKeyFlags)
      if (row.flag == flag) return row.name;
    return "(none)";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shownAs);
    const std::uint64_t flag = X11KeyCodes::flagsForX11State(c.state);
    EXPECT_EQ(nameOfFlag(flag), c.shownAs);
    for (auto keysym : c.keysyms) EXPECT_EQ(X11KeyCodes::flagForModifierKeysym(keysym), flag) << keysym;
  }
}

}  // namespace
}  // namespace wf
