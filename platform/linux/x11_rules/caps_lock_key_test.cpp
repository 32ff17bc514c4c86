/*
 * Checks that definitions survive being saved and parsed, that the F18 version drops what made the
 * key a lock, and that damaged lines are refused. The tests start from the same one-group Caps
 * Lock key and change or compare single parts of it.
 */
#include "platform/linux/x11_rules/caps_lock_key.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Caps Lock as a US keymap defines it: one group, ONE_LEVEL, Caps_Lock,
// the LockMods action, the Lock modifier.
CapsLockKey usCapsLock() {
  CapsLockKey key;
  key.keycode = 66;
  key.groupInfo = 1;
  key.types = {0, 0, 0, 0};
  key.symbols = {0xFFE5};
  key.actions = {std::array<unsigned char, 8>{0x03, 0x04, 0x02, 0x02, 0, 0, 0, 0}};
  key.modifiers = 0x02;
  return key;
}

TEST(CapsLockKey, ADefinitionSurvivesItsSavedLine) {
  CapsLockKey twoGroups = usCapsLock();
  // The low four bits give 2 groups, and the four symbols below are two levels for each.
  twoGroups.groupInfo = 0x12;  // two groups, out-of-range groups clamp
  twoGroups.types = {2, 5, 0, 0};
  twoGroups.symbols = {0xFFE5, 0xFFE5, 0xFFE3, 0};
  // No actions beside four symbols is allowed; one to three would be refused.
  twoGroups.actions.clear();
  twoGroups.explicitComponents = 0x21;
  twoGroups.virtualModifiers = 0x0400;
  twoGroups.behavior = {1, 9};
  for (const CapsLockKey& key : {usCapsLock(), usCapsLock().sendingF18(), twoGroups}) {
    SCOPED_TRACE(key.serialized());
    // Equality compares every field, so a field left out of the line would show here.
    EXPECT_EQ(CapsLockKey::parse(key.serialized()), key);
  }
  // The exact text is pinned because a format changed in both directions would still pass the
  // round trip, yet lines saved earlier could no longer be read.
  EXPECT_EQ(usCapsLock().serialized(),
            "keycode 66 info 1 types 0 0 0 0 symbols 1 ffe5 actions 1 0304020200000000 explicit 0 modifiers 2 virtual 0 "
            "behavior 0 0");
}

TEST(CapsLockKey, SendingF18LeavesTheModifierAndTheInterpretations) {
  const CapsLockKey f18 = usCapsLock().sendingF18();
  EXPECT_TRUE(f18.sendsF18());
  EXPECT_FALSE(usCapsLock().sendsF18());
  EXPECT_EQ(f18.keycode, 66u);
  EXPECT_EQ(f18.symbols, std::vector<std::uint32_t>{0xFFCF});
  // Eight zero bytes, not an empty list: the count has to match the one symbol.
  EXPECT_EQ(f18.actions, (std::vector<std::array<unsigned char, 8>>{{}})) << "one action: none";
  EXPECT_EQ(f18.modifiers, 0);
  EXPECT_EQ(f18.virtualModifiers, 0);
  EXPECT_EQ(f18.explicitComponents, CapsLockKey::explicitInterpret | CapsLockKey::explicitKeyType1);
}

TEST(CapsLockKey, DamagedLinesAreRefused) {
  const std::string good = usCapsLock().serialized();
  // Each line breaks a different rule. Keycode 3 is below 8, and 1ff is 511, more than a byte.
  // With two symbols announced and one given, the word "actions" is read as the second and fails
  // as hex.
  const char* damaged[] = {
      "",
      "keycode 66",
      "keycode 3 info 1 types 0 0 0 0 symbols 1 ffe5 actions 0 explicit 0 modifiers 2 virtual 0 behavior 0 0",
      "keycode 66 info 1 types 0 0 0 0 symbols 2 ffe5 actions 0 explicit 0 modifiers 2 virtual 0 behavior 0 0",
      "keycode 66 info 1 types 0 0 0 0 symbols 1 ffe5 actions 1 0304 explicit 0 modifiers 2 virtual 0 behavior 0 0",
      "keycode 66 info 1 types 0 0 0 0 symbols 1 zz actions 0 explicit 0 modifiers 2 virtual 0 behavior 0 0",
      "keycode 66 info 1 types 0 0 0 0 symbols 9999 ffe5 actions 0 explicit 0 modifiers 2 virtual 0 behavior 0 0",
      "keycode 66 info 1 types 0 0 0 0 symbols 1 ffe5 actions 0 explicit 0 modifiers 2 virtual 0 behavior 0 0 extra",
      "keycode 66 info 1ff types 0 0 0 0 symbols 1 ffe5 actions 0 explicit 0 modifiers 2 virtual 0 behavior 0 0",
  };
  for (const char* line : damaged) EXPECT_EQ(CapsLockKey::parse(line), std::nullopt) << line;
  // Shows that the refusals above come from the damage and not from a parser that refuses
  // everything.
  EXPECT_TRUE(CapsLockKey::parse(good));
}

}  // namespace
}  // namespace wf
