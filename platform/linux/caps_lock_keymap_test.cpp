/*
 * Checks the keymap edit on whole keymaps built by keymap(), where a case supplies just the body
 * of the symbols section and sometimes the key codes. Comparing the full text afterwards shows
 * both that the key was changed and that the sections around it were not. The remaining tests
 * cover the spellings recognised as already remapped and the texts that are refused.
 */
#include "platform/linux/caps_lock_keymap.h"

#include <gtest/gtest.h>

#include <string>

namespace wf {
namespace {

// A keymap in the form xkbcomp writes, with `symbols` as the body of its
// symbols section.
std::string keymap(const std::string& symbols, const std::string& keycodes = "    <CAPS> = 66;\n    <LCTL> = 37;\n") {
  // The geometry section names <CAPS> twice on purpose, once in a key statement like the one to be
  // replaced: an edit or a check that strayed out of the symbols section would show up here.
  return "xkb_keymap {\n"
         "xkb_keycodes \"evdev+aliases(qwerty)\" {\n    minimum = 8;\n    maximum = 255;\n" +
         keycodes +
         "};\n"
         "xkb_types \"complete\" {\n    type \"ONE_LEVEL\" {\n        modifiers= none;\n    };\n};\n"
         "xkb_compatibility \"complete\" {\n    interpret Caps_Lock+AnyOfOrNone(all) {\n"
         "        action= LockMods(modifiers=Lock);\n    };\n};\n"
         "xkb_symbols \"pc+us+inet(evdev)\" {\n    name[group1]=\"English (US)\";\n" +
         symbols +
         "};\n"
         "xkb_geometry \"pc(pc105)\" {\n    alias <AC00> = <CAPS>;\n    key <CAPS> { [ Caps_Lock ] };\n};\n"
         "};\n";
}

std::string cutInsideSymbols() {
  std::string full = keymap("    key <CAPS> { [ Caps_Lock ] };\n");
  // The opening brace is the 33rd character from "xkb_symbols", so 40 characters reach just into
  // the first statement: the section opens but never closes.
  return full.substr(0, full.find("xkb_symbols") + 40);
}

// Written out here and not taken from capsSendsF18, so a change to that constant makes the tests
// fail.
const std::string kF18 = "    key <CAPS> { type= \"ONE_LEVEL\", symbols[Group1]= [ F18 ] };\n";

TEST(CapsLockKeymap, CapsLockSendsF18AndLeavesTheLockModifier) {
  struct Case {
    const char* name;
    std::string symbols;
    std::string expected;
  };
  // The expected text follows the edit line by line: a modifier map left empty vanishes with its
  // line, one with other keys keeps them, and a missing key statement is added at the end.
  const Case cases[] = {
      {"the usual keymap",
       "    key <LCTL> {         [       Control_L ] };\n"
       "    key <CAPS> {         [       Caps_Lock ] };\n"
       "    modifier_map Control { <LCTL> };\n"
       "    modifier_map Lock { <CAPS> };\n",
       "    key <LCTL> {         [       Control_L ] };\n" + kF18 +
           "    modifier_map Control { <LCTL> };\n"},
      {"a key written over several lines, with actions",
       "    key <CAPS> {\n        type= \"TWO_LEVEL\",\n        symbols[Group1]= [ Caps_Lock, Caps_Lock ],\n"
       "        actions[Group1]= [ LockMods(modifiers=Lock) ]\n    };\n",
       kF18},
      {"Caps Lock as a Control key (ctrl:nocaps)",
       "    key <CAPS> {         [       Control_L ] };\n"
       "    modifier_map Control { <CAPS>, <LCTL> };\n",
       kF18 + "    modifier_map Control { <LCTL> };\n"},
      {"no <CAPS> key in the symbols: it is added",
       "    key <LCTL> {         [       Control_L ] };\n",
       "    key <LCTL> {         [       Control_L ] };\n" + kF18},
      {"braces and semicolons inside strings are text",
       "    name[group2]=\"odd; name}\";\n    key <CAPS> { [ Caps_Lock ] };\n",
       "    name[group2]=\"odd; name}\";\n" + kF18},
      {"a key whose name only starts alike stays",
       "    key <CAPSX> { [ a ] };\n    key <CAPS> { [ Caps_Lock ] };\n",
       "    key <CAPSX> { [ a ] };\n" + kF18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto edited = CapsLockKeymap::remapped(keymap(c.symbols));
    ASSERT_TRUE(edited) << edited.error().description();
    // Both sides go through keymap(), so the text outside the symbols must match as well.
    EXPECT_EQ(*edited, keymap(c.expected));
    EXPECT_TRUE(CapsLockKeymap::isRemapped(*edited));
    // This holds for the case without a <CAPS> statement too, as the one in the geometry does not
    // count.
    EXPECT_FALSE(CapsLockKeymap::isRemapped(keymap(c.symbols)));
    // Editing again changes nothing.
    EXPECT_EQ(CapsLockKeymap::remapped(*edited), *edited);
  }
}

TEST(CapsLockKeymap, TheKeymapAsTheServerWritesItBackCountsAsRemapped) {
  // The type and symbols on lines of their own, as in our statement but spaced differently; next
  // comes the short form without a type.
  EXPECT_TRUE(CapsLockKeymap::isRemapped(keymap(
      "    key <CAPS> {\n        type= \"ONE_LEVEL\",\n        symbols[Group1]= [             F18 ]\n    };\n")));
  EXPECT_TRUE(CapsLockKeymap::isRemapped(keymap("    key <CAPS> {         [             F18 ] };\n")));
  // A second level means the key does more than send F18, so it is not our remap.
  EXPECT_FALSE(CapsLockKeymap::isRemapped(keymap("    key <CAPS> {         [             F18, F19 ] };\n")));
}

TEST(CapsLockKeymap, KeymapsItCannotEditAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // The first case still has <CAPS> among its symbols, so it is the missing key code that gets it
  // refused. The cut-off text has its key codes, and fails for want of a closed symbols section.
  const Case cases[] = {
      {"no Caps Lock key code", keymap("    key <CAPS> { [ Caps_Lock ] };\n", "    <LCTL> = 37;\n"),
       "The keymap has no Caps Lock key"},
      {"no symbols section", "xkb_keymap {\nxkb_keycodes \"x\" {\n    <CAPS> = 66;\n};\n};\n",
       "The keymap has no key codes or no symbols"},
      {"not a keymap at all", "", "The keymap has no key codes or no symbols"},
      {"cut off inside the symbols", cutInsideSymbols(), "The keymap has no key codes or no symbols"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto edited = CapsLockKeymap::remapped(c.text);
    ASSERT_FALSE(edited);
    EXPECT_EQ(edited.error().description(), c.error);
  }
}

}  // namespace
}  // namespace wf
