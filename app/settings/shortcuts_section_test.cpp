/*
 * Checks the Shortcuts section's decisions on small hand-built lists. Shortcuts come from the
 * helper `on`, which varies the key, the action and the enabled state. Expected positions, key
 * codes and texts are written out as literals, so a changed constant or wording shows up as a
 * failure. Dates use a fixed moment in UTC, which keeps the results independent of the machine's
 * clock and time zone.
 */
#include "app/settings/shortcuts_section.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wf {
namespace {

// The id is random and the label is always "row", so tests that use this can rely only on the key,
// the action and the enabled state.
Shortcut on(std::uint16_t keyCode, ShortcutAction action, bool enabled = true) {
  return Shortcut(Uuid::random(), keyCode, "row", std::move(action), enabled);
}

TEST(ShortcutsSection, RowsAreTheCategorysPositionsInListOrder) {
  // The open-picker action counts as a personal snippet, which is why positions 0 and 2 belong
  // together although a date entry stands between them.
  const std::vector<Shortcut> list = {
      on(0, ShortcutAction::insertCustomText("a")), on(1, ShortcutAction::insertDate("yyyy")),
      on(2, ShortcutAction::openPicker(Uuid::random())), on(3, ShortcutAction::simulateKeyCombo(0, 0)),
      on(4, ShortcutAction::dictate())};
  EXPECT_EQ(ShortcutsSection::rowPositions(list, ShortcutCategory::personalSnippets),
            (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(ShortcutsSection::rowPositions(list, ShortcutCategory::dateTime), (std::vector<std::size_t>{1}));
  EXPECT_TRUE(ShortcutsSection::rowPositions(list, ShortcutCategory::appleShortcuts).empty());
  const auto listed = ShortcutsSection::listedCategories();
  // Seven categories less dictation; a new category raises this number.
  EXPECT_EQ(listed.size(), 6u);
  EXPECT_EQ(std::ranges::find(listed, ShortcutCategory::dictation), listed.end());
}

TEST(ShortcutsSection, LowestFreeKeyGoesByCodeAndCountsEveryShortcut) {
  struct Case {
    const char* name;
    std::vector<Shortcut> list;
    // Key code 0 is a valid answer, so "no key left" needs an empty optional rather than a zero.
    std::optional<std::uint16_t> expected;
  };
  // Leaves 36 as the only free code. The entries are disabled, so the case also shows that
  // disabled shortcuts hold their keys.
  std::vector<Shortcut> allButReturn;
  for (std::uint16_t code : Shortcut::assignableKeyCodes())
    if (code != 36) allButReturn.push_back(on(code, ShortcutAction::insertCustomText(""), false));
  // Copied before 36 is added, so the first list keeps its gap while this one has none.
  std::vector<Shortcut> allTaken = allButReturn;
  allTaken.push_back(on(36, ShortcutAction::dictate()));
  const std::vector<Case> cases = {
      {"empty list takes A", {}, 0},
      {"disabled and dictation shortcuts block their keys",
       {on(0, ShortcutAction::insertISOWeek(), false), on(1, ShortcutAction::dictate())},
       2},
      {"a shortcut without a key blocks nothing", {on(Shortcut::noKey, ShortcutAction::openNotebook())}, 0},
      {"Return comes before L", allButReturn, 36},
      {"nothing left", allTaken, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortcutsSection::lowestFreeKeyCode(c.list), c.expected);
  }
}

TEST(ShortcutsSection, AddButtonsMakeEnabledShortcuts) {
  Shortcut snippet = ShortcutsSection::newSnippet(4);
  EXPECT_EQ(snippet.label, "Snippet");
  EXPECT_EQ(snippet.action, ShortcutAction::insertCustomText(""));
  EXPECT_EQ(snippet.keyCode, 4);
  EXPECT_TRUE(snippet.isEnabled);
  Shortcut combo = ShortcutsSection::newKeyCombo(0);
  EXPECT_EQ(combo.label, "Key Combo");
  // Written as a number rather than as modifier_flags::command, so the test fails if that constant
  // changes. The next check ties the same number to the text "Ctrl+A".
  EXPECT_EQ(combo.action, ShortcutAction::simulateKeyCombo(0, 0x100000));
  EXPECT_EQ(Shortcut::comboString(0, 0x100000), "Ctrl+A");
  Shortcut automation = ShortcutsSection::newAppleShortcut(5);
  EXPECT_EQ(automation.action, ShortcutAction::runAppleShortcut("", false));
  EXPECT_TRUE(automation.isEnabled);
  EXPECT_NE(snippet.id(), combo.id());
}

TEST(ShortcutsSection, DescriptionsPutTheKeyCapPrefixBeforeKeys) {
  // "~/x" must leave no trace here, since the clipboard and notebook lines do not use the folder.
  EXPECT_EQ(ShortcutsSection::categoryDescription(ShortcutCategory::clipboard, "~/x"),
            "A second clipboard, plain-text paste, and markdown conversion. Copy with ⇪+C, paste with ⇪+V.");
  EXPECT_EQ(ShortcutsSection::categoryDescription(ShortcutCategory::notebook, "~/x"),
            "Select text and press ⇪+S to save it. Never lose a snippet again.");
  EXPECT_TRUE(ShortcutsSection::rowsHaveDeleteButton(ShortcutCategory::keyCombo));
  EXPECT_FALSE(ShortcutsSection::rowsHaveDeleteButton(ShortcutCategory::notebook));
}

// The folder is wherever XDG_CONFIG_HOME puts it, and the button is the one
// the section has.
TEST(ShortcutsSection, TheAutomationsLineNamesTheirFolderAndTheAddButton) {
  EXPECT_EQ(ShortcutsSection::categoryDescription(ShortcutCategory::appleShortcuts, "/srv/ann/wrenfold/automations"),
            "Run your own automations from /srv/ann/wrenfold/automations. Click \"Add Automation\" to import.");
  struct Case {
    const char* name;
    const char* folder;
    const char* home;
    const char* shown;
  };
  // Each row takes another way through folderAsShown: a plain match, a final slash trimmed first,
  // no common prefix, a prefix that ends inside a folder name, and the root, whose single slash is
  // never trimmed.
  const Case cases[] = {
      {"below the home folder", "/home/ann/.config/wrenfold/automations", "/home/ann",
       "~/.config/wrenfold/automations"},
      {"a home written with a final slash", "/home/ann/cfg/wrenfold/automations", "/home/ann/",
       "~/cfg/wrenfold/automations"},
      {"outside the home folder", "/srv/conf/wrenfold/automations", "/home/ann", "/srv/conf/wrenfold/automations"},
      {"a neighbour whose name starts like the home", "/home/annie/wrenfold/automations", "/home/ann",
       "/home/annie/wrenfold/automations"},
      {"a home at the root abbreviates nothing", "/wrenfold/automations", "/", "/wrenfold/automations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortcutsSection::folderAsShown(c.folder, c.home), c.shown);
  }
}

TEST(ShortcutsSection, ExamplesAreWhatTheActionTypesOrADash) {
  // 2027-01-04 12:00 UTC: a Monday in ISO week 1.
  const Date now = Date::fromUnix(1799064000);
  EXPECT_EQ(ShortcutsSection::example(ShortcutAction::insertDate("yyyy-MM-dd"), now, TimeZone::utc()), "2027-01-04");
  // 1 January 2027 is a Friday, so the 1st to the 3rd still belong to the last ISO week of 2026
  // and week 1 begins on this Monday. The number is padded to two digits.
  EXPECT_EQ(ShortcutsSection::example(ShortcutAction::insertISOWeek(), now, TimeZone::utc()), "W01");
  // Pasting and opening a picker have no text of their own to preview, so both fall back to the
  // dash.
  EXPECT_EQ(ShortcutsSection::example(ShortcutAction::pastePlainText(), now, TimeZone::utc()), "—");
  EXPECT_EQ(ShortcutsSection::example(ShortcutAction::openPicker(Uuid::random()), now, TimeZone::utc()), "—");
}

TEST(ShortcutsSection, RemovalGoesFromTheHighestListPositionDown) {
  // The chosen numbers index this vector, not the shortcut list: 0 and 2 stand for list positions
  // 1 and 7. With three rows, offset 5 lies outside the section and is dropped, which leaves only
  // 7.
  const std::vector<std::size_t> section = {1, 4, 7};
  EXPECT_EQ(ShortcutsSection::removalOrder(section, {0, 2}), (std::vector<std::size_t>{7, 1}));
  EXPECT_EQ(ShortcutsSection::removalOrder(section, {2, 5}), (std::vector<std::size_t>{7}));
}

}  // namespace
}  // namespace wf
