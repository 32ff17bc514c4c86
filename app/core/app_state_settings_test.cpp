/*
 * Checks how AppState loads its settings from the defaults, writes them back, migrates old or
 * unreadable lists and mirrors the caret colour for the widget. The defaults and fakes have to be
 * arranged before build(), because building the state is what reads, migrates and rewrites them.
 * After that a test changes a property and compares the live value with the stored one. Table
 * tests make a new harness for each case, so no case sees the defaults another one left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/caret/terminal_scheme.h"
#include "app/core/app_state_test_support.h"
#include "app/keys/stored_shortcut_list.h"
#include "app/picker/stored_picker_groups.h"
#include "platform/base/diagnostics.h"

namespace wf {
namespace {

using test::AppStateHarness;

// Decodes the raw stored bytes, so a comparison with the live list covers the encoded form too. A
// missing value and undecodable bytes both come back as an empty list; compared with a list that
// has rows, either one fails the test.
std::vector<Shortcut> storedShortcuts(const UserDefaults& defaults) {
  auto bytes = defaults.data("shortcuts");
  if (!bytes) return {};
  return StoredShortcutList::decode(*bytes).value_or(std::vector<Shortcut>{});
}

// Works like storedShortcuts: missing and undecodable bytes both give an empty list. Equality with
// a live list of two groups therefore also shows that something readable was stored.
std::vector<PickerGroup> storedPickerGroups(const UserDefaults& defaults) {
  auto bytes = defaults.data("pickerGroups");
  if (!bytes) return {};
  return StoredPickerGroups::decode(*bytes).value_or(std::vector<PickerGroup>{});
}

// Finds the row by its exact label, so a change to that text in the app has to be made here as
// well.
bool hasSnippetPicker(const std::vector<Shortcut>& shortcuts) {
  for (const auto& s : shortcuts)
    if (s.label == "Snippet Picker") return true;
  return false;
}

TEST(AppStateSettings, EmptyDefaultsGiveEveryDefault) {
  AppStateHarness h;
  AppState& state = h.build();
  EXPECT_TRUE(*state.isActive);
  EXPECT_EQ(*state.dateFormat, "yyyy-MM-dd");
  EXPECT_EQ(*state.timeFormat, "HH:mm");
  EXPECT_EQ(*state.appearance, AppAppearance::system);
  EXPECT_EQ(state.caretColour(), CaretColour::iris);
  EXPECT_FALSE(*state.matchesTerminal);
  EXPECT_FALSE(*state.showsNextMeetingInMenuBar);
  EXPECT_FALSE(*state.launchAtLogin);
  EXPECT_TRUE(*state.showsCaretMessages);
  EXPECT_FALSE(*state.isVetchKeyDown);
  EXPECT_FALSE(*state.hasAccessibility);
  EXPECT_EQ(*state.settingsTab, SettingsTab::general);
  EXPECT_FALSE(state.secondaryClipboard());

  // Building over empty defaults already stamps the current list version. The migration test below
  // expects the same 13, so both change together when the version goes up.
  EXPECT_EQ(h.defaults.integer("shortcutsVersion"), 13);
  // With no old list there is nothing to keep. The prefix covers the versioned backup keys as well
  // as the one for undecodable values.
  for (const auto& [key, value] : h.defaults.dictionaryRepresentation())
    EXPECT_FALSE(key.starts_with("shortcuts.backup")) << key;

  // The built-in list without dictation, plus the snippet picker.
  auto builtIn = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  // The harness reports dictation as unsupported unless a test says otherwise, which is why the
  // expected list is made with false. This has to be an ASSERT: the loop below indexes the live
  // list by the positions of the built-in one.
  ASSERT_EQ(state.shortcuts->size(), builtIn.size() + 1);
  for (std::size_t i = 0; i < builtIn.size(); ++i) {
    EXPECT_EQ((*state.shortcuts)[i].label, builtIn[i].label);
    EXPECT_EQ((*state.shortcuts)[i].action, builtIn[i].action);
  }
  EXPECT_TRUE(hasSnippetPicker(*state.shortcuts));
  // The defaults were empty before build(), so this shows that the initial list is saved at once
  // and not only after the first edit.
  EXPECT_EQ(storedShortcuts(h.defaults), *state.shortcuts);

  ASSERT_EQ(state.pickerGroups->size(), 2u);
  EXPECT_EQ((*state.pickerGroups)[0].id, PickerGroup::builtInSnippetsID());
  EXPECT_EQ((*state.pickerGroups)[1].id, PickerGroup::builtInPromptsID());
  EXPECT_EQ(storedPickerGroups(h.defaults), *state.pickerGroups);
}

// Stores one value before launch and checks what its property becomes. A value of the wrong type
// or an unknown name gives the default and is not converted: the integer 0 under isActive still
// reads as true, and the text "true" for the next meeting still reads as false.
TEST(AppStateSettings, StoredValuesAreReadByTheirTypes) {
  struct Case {
    const char* name;
    std::string key;
    PropertyValue stored;
    // The expectation is a function because the properties have different types, and some are read
    // through a method such as caretColour().
    std::function<void(AppState&)> check;
  };
  // Names are matched with their case: "Dark" selects dark while "dark" falls back to system, and
  // "coral" is a colour while "Coral" falls back to iris.
  const std::vector<Case> cases = {
      {"isActive false", "isActive", PropertyValue::boolean(false), [](AppState& s) { EXPECT_FALSE(*s.isActive); }},
      {"isActive as the text no is not a Bool", "isActive", PropertyValue::string("no"),
       [](AppState& s) { EXPECT_TRUE(*s.isActive); }},
      {"isActive as a number is not a Bool", "isActive", PropertyValue::integer(0),
       [](AppState& s) { EXPECT_TRUE(*s.isActive); }},
      {"dateFormat", "dateFormat", PropertyValue::string("dd.MM.yyyy"),
       [](AppState& s) { EXPECT_EQ(*s.dateFormat, "dd.MM.yyyy"); }},
      {"dateFormat of another type", "dateFormat", PropertyValue::integer(3),
       [](AppState& s) { EXPECT_EQ(*s.dateFormat, "yyyy-MM-dd"); }},
      {"timeFormat", "timeFormat", PropertyValue::string("h:mm a"),
       [](AppState& s) { EXPECT_EQ(*s.timeFormat, "h:mm a"); }},
      {"appearance Dark", "appearance", PropertyValue::string("Dark"),
       [](AppState& s) { EXPECT_EQ(*s.appearance, AppAppearance::dark); }},
      {"appearance Light", "appearance", PropertyValue::string("Light"),
       [](AppState& s) { EXPECT_EQ(*s.appearance, AppAppearance::light); }},
      {"appearance in lower case", "appearance", PropertyValue::string("dark"),
       [](AppState& s) { EXPECT_EQ(*s.appearance, AppAppearance::system); }},
      {"caret colour coral", "caretColour.v1", PropertyValue::string("coral"),
       [](AppState& s) { EXPECT_EQ(s.caretColour(), CaretColour::coral); }},
      {"caret colour of an unknown name", "caretColour.v1", PropertyValue::string("Coral"),
       [](AppState& s) { EXPECT_EQ(s.caretColour(), CaretColour::iris); }},
      {"matches terminal", "caretColour.matchesTerminal.v1", PropertyValue::boolean(true),
       [](AppState& s) { EXPECT_TRUE(*s.matchesTerminal); }},
      {"next meeting in the menu bar", "showsNextMeetingInMenuBar", PropertyValue::boolean(true),
       [](AppState& s) { EXPECT_TRUE(*s.showsNextMeetingInMenuBar); }},
      {"next meeting as a text", "showsNextMeetingInMenuBar", PropertyValue::string("true"),
       [](AppState& s) { EXPECT_FALSE(*s.showsNextMeetingInMenuBar); }},
      {"caret messages off", "showsCaretMessages", PropertyValue::boolean(false),
       [](AppState& s) { EXPECT_FALSE(*s.showsCaretMessages); }},
      {"caret messages as a number", "showsCaretMessages", PropertyValue::integer(0),
       [](AppState& s) { EXPECT_TRUE(*s.showsCaretMessages); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppStateHarness h;
    // Has to come before build(), since the check looks at what the state loaded at creation.
    h.defaults.set(c.key, c.stored);
    c.check(h.build());
  }
}

// The text "no" can't be read as a Bool, so the setting loads as true. Writing false then replaces
// the text under the key, and the old value must survive under the backup key.
TEST(AppStateSettings, AValueOfTheWrongTypeIsKeptBeforeTheSettingIsWrittenAgain) {
  AppStateHarness h;
  h.defaults.setString("isActive", "no");
  AppState& state = h.build();
  state.isActive.set(false);
  EXPECT_EQ(h.defaults.boolean("isActive"), false);
  EXPECT_EQ(h.defaults.string("isActive.backup.undecodable"), "no");
}

// Each written value differs from the default that the first test lists, so a write that was
// dropped can't pass by matching what a fresh state would hold.
TEST(AppStateSettings, EveryWriteIsStoredUnderItsKey) {
  struct Case {
    const char* name;
    std::function<void(AppState&)> write;
    std::string key;
    PropertyValue expected;
  };
  const std::vector<Case> cases = {
      {"isActive", [](AppState& s) { s.isActive.set(false); }, "isActive", PropertyValue::boolean(false)},
      {"dateFormat", [](AppState& s) { s.dateFormat.set("dd.MM.yyyy"); }, "dateFormat",
       PropertyValue::string("dd.MM.yyyy")},
      {"timeFormat", [](AppState& s) { s.timeFormat.set("HH.mm"); }, "timeFormat", PropertyValue::string("HH.mm")},
      {"appearance", [](AppState& s) { s.appearance.set(AppAppearance::dark); }, "appearance",
       PropertyValue::string("Dark")},
      {"caret colour", [](AppState& s) { s.setCaretColour(CaretColour::sage); }, "caretColour.v1",
       PropertyValue::string("sage")},
      {"matches terminal", [](AppState& s) { s.matchesTerminal.set(true); }, "caretColour.matchesTerminal.v1",
       PropertyValue::boolean(true)},
      {"next meeting in the menu bar", [](AppState& s) { s.showsNextMeetingInMenuBar.set(true); },
       "showsNextMeetingInMenuBar", PropertyValue::boolean(true)},
      {"caret messages", [](AppState& s) { s.showsCaretMessages.set(false); }, "showsCaretMessages",
       PropertyValue::boolean(false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppStateHarness h;
    AppState& state = h.build();
    c.write(state);
    // Compares the raw property value, so the stored type counts as well as the content: a Bool
    // has to be stored as a boolean, and the dark appearance as the text "Dark".
    EXPECT_EQ(h.defaults.object(c.key), c.expected);
  }
}

TEST(AppStateSettings, ListWritesAreStoredAsJson) {
  AppStateHarness h;
  AppState& state = h.build();
  // The list is edited as a copy and assigned as a whole, because it is the assignment through
  // set() that saves it.
  auto shortcuts = *state.shortcuts;
  shortcuts.erase(shortcuts.begin());
  state.shortcuts.set(shortcuts);
  EXPECT_EQ(storedShortcuts(h.defaults), shortcuts);

  auto groups = *state.pickerGroups;
  // The first group exists because a fresh state starts with the two built-in ones.
  groups[0].name = "Phrases";
  state.pickerGroups.set(groups);
  EXPECT_EQ(storedPickerGroups(h.defaults), groups);
}

TEST(AppStateSettings, ChangingTheDateFormatRewritesOnlyTheDateShortcuts) {
  AppStateHarness h;
  AppState& state = h.build();
  // A copy, not a reference: changing the format replaces rows in the live list, and a reference
  // would compare the new list with itself.
  const auto before = *state.shortcuts;
  state.dateFormat.set("dd.MM.yyyy");
  ASSERT_EQ(state.shortcuts->size(), before.size());
  int dates = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const Shortcut& now = (*state.shortcuts)[i];
    if (now.action.as<ShortcutAction::InsertDate>()) {
      ++dates;
      EXPECT_EQ(now.action, ShortcutAction::insertDate("dd.MM.yyyy"));
    } else {
      EXPECT_EQ(now.action, before[i].action) << now.label;
    }
  }
  // Without this the loop would also pass on a list that holds no date shortcut at all.
  EXPECT_GT(dates, 0);
  EXPECT_EQ(h.defaults.string("dateFormat"), "dd.MM.yyyy");
  EXPECT_EQ(storedShortcuts(h.defaults), *state.shortcuts);

  // The time format reaches its own rows in the same way.
  state.timeFormat.set("HH.mm");
  for (const Shortcut& now : *state.shortcuts) {
    if (now.action.as<ShortcutAction::InsertTime>()) {
      EXPECT_EQ(now.action, ShortcutAction::insertTime("HH.mm"));
    }
  }
}

// A list stored under an older version is copied to a backup key named after that version, then
// merged with the built-in rows and stamped with 13. A missing version counts as 0, so its backup
// goes to shortcuts.backup.v0.
TEST(AppStateSettings, AnOldShortcutListIsBackedUpOnceAndMigrated) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> version;
    std::string backupKey;
  };
  const Case cases[] = {
      {"version 7", 7, "shortcuts.backup.v7"},
      {"version 12", 12, "shortcuts.backup.v12"},
      {"no version", std::nullopt, "shortcuts.backup.v0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppStateHarness h;
    std::vector<Shortcut> mine = {
        Shortcut(Uuid::random(), 2, "Mine", ShortcutAction::insertCustomText("hello"), true)};
    // Kept as encoded bytes so that the backup can be compared byte for byte with what was stored,
    // not with a list encoded again.
    const std::string bytes = StoredShortcutList::encode(mine).value();
    h.defaults.setData("shortcuts", bytes);
    // Left unset for the last case; writing a 0 here would test a stored zero, not a missing
    // version.
    if (c.version) h.defaults.setInteger("shortcutsVersion", *c.version);
    AppState& state = h.build();
    EXPECT_EQ(h.defaults.data(c.backupKey), bytes);
    EXPECT_EQ(h.defaults.integer("shortcutsVersion"), 13);
    // Loaded and merged: the stored row first, then the built-in rows.
    ASSERT_GT(state.shortcuts->size(), 1u);
    EXPECT_EQ((*state.shortcuts)[0], mine[0]);

    // The next launch writes no backup again.
    h.defaults.remove(c.backupKey);
    // The old state is destroyed first. Otherwise build() would construct the new one while the
    // old one still lived, and both would work on the same defaults and fakes.
    h.state.reset();
    h.build();
    EXPECT_FALSE(h.defaults.object(c.backupKey));
  }
}

// Covers three ways a list can fail to load: broken JSON, valid JSON of the wrong shape, and a
// value that is text and not data. Both lists get the same bad value, and each must be kept under
// its own backup key.
TEST(AppStateSettings, UndecodableListsAreKeptAsideAndStartFromTheirDefaults) {
  struct Case {
    const char* name;
    PropertyValue stored;
  };
  const std::vector<Case> cases = {
      {"bytes that are not JSON", PropertyValue::data("{not json")},
      {"a list of the wrong shape", PropertyValue::data("[{\"id\":1}]")},
      {"a value that is not data", PropertyValue::string("[]")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppStateHarness h;
    h.defaults.set("shortcuts", c.stored);
    // The version is already current, so an upgrade from an older version plays no part and the
    // backup comes from the failed decoding.
    h.defaults.setInteger("shortcutsVersion", 13);
    h.defaults.set("pickerGroups", c.stored);
    AppState& state = h.build();
    // Compares whole property values, so the backup has to keep the type too: the text "[]" stays
    // text.
    EXPECT_EQ(h.defaults.object("shortcuts.backup.undecodable"), c.stored);
    EXPECT_EQ(h.defaults.object("pickerGroups.backup.undecodable"), c.stored);
    // The defaults that replace the bad list are saved as well, so the next launch finds a
    // readable one.
    EXPECT_EQ(storedShortcuts(h.defaults), *state.shortcuts);
    EXPECT_TRUE(hasSnippetPicker(*state.shortcuts));
    EXPECT_EQ(state.pickerGroups->size(), 2u);
    EXPECT_EQ(storedPickerGroups(h.defaults), *state.pickerGroups);
  }
}

// A stored list that lacks the built-in prompts gains them after its own groups. The built-in
// snippets are not added back: one custom group plus the prompts makes two.
TEST(AppStateSettings, StoredPickerGroupsAreKeptAndGainTheBuiltInPrompts) {
  AppStateHarness h;
  PickerGroup links{Uuid::random(), "Links", 0, {}, PickerGroupType::custom, false};
  h.defaults.setData("pickerGroups", StoredPickerGroups::encode({links}).value());
  AppState& state = h.build();
  ASSERT_EQ(state.pickerGroups->size(), 2u);
  EXPECT_EQ((*state.pickerGroups)[0], links);
  EXPECT_EQ((*state.pickerGroups)[1].id, PickerGroup::builtInPromptsID());
  // Without a built-in snippets group no snippet picker is added.
  EXPECT_FALSE(hasSnippetPicker(*state.shortcuts));
}

// The login item registration is the source of this setting. It is read at creation and changed by
// each write, and nothing is stored in the defaults.
TEST(AppStateSettings, LaunchAtLoginStartsFromTheRegistrationAndChangesIt) {
  AppStateHarness h;
  h.loginItems.setRegistered(true);
  AppState& state = h.build();
  EXPECT_TRUE(*state.launchAtLogin);

  state.launchAtLogin.set(false);
  EXPECT_FALSE(h.loginItems.isRegistered());
  state.launchAtLogin.set(true);
  EXPECT_TRUE(h.loginItems.isRegistered());
  EXPECT_FALSE(h.defaults.object("launchAtLogin"));

  // Has to exist before the failing write so that it catches the logged line.
  DiagnosticCapture capture;
  h.loginItems.setFailure(SystemError{EACCES});
  state.launchAtLogin.set(false);
  // When the change is refused, the property keeps the requested value while the registration
  // stays as it was. The two differ from here on, and the log line is what tells of the failure.
  EXPECT_TRUE(*state.launchAtLogin == false);
  EXPECT_TRUE(h.loginItems.isRegistered());
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"[Wrenfold] Launch at login error: Permission denied"});
}

// A scheme with an accent, so it maps to tones.
TerminalScheme dracula() {
  return TerminalScheme{"Dracula", {{4, 0xBD93F9}, {5, 0xFF79C6}, {2, 0x50FA7B}, {1, 0xFF5555}}, 0x282A36, 0xF8F8F2};
}

TEST(AppStateSettings, CaretColoursComeFromTheTerminalWhileFollowingIt) {
  AppStateHarness h;
  dracula().save(h.defaults);
  h.defaults.setString("caretColour.v1", "teal");
  AppState& state = h.build();
  // The mapping is dereferenced below, so the test has to stop here if the saved scheme gave none.
  ASSERT_TRUE(state.terminalSchemes().mapping.value());
  // A mapping alone changes nothing: until matchesTerminal is on, the tones are those of the
  // stored teal.
  EXPECT_EQ(state.caretColours(), CaretColour(CaretColour::teal).tones());
  state.matchesTerminal.set(true);
  EXPECT_EQ(state.caretColours(), state.terminalSchemes().mapping.value()->tones);
}

TEST(AppStateSettings, TheWidgetMirrorIsWrittenOnlyWhenItChanges) {
  AppStateHarness h;
  AppState& state = h.build();
  // Runs the work that creation left on the main queue; without this the checks below could pass
  // just because the mirror had not run yet.
  h.scheduler.runUntilIdle();
  // An empty mirror counts as iris without tones: nothing to write.
  EXPECT_FALSE(h.sharedDefaults.object("caretColour.v1"));
  EXPECT_EQ(h.widgets.reloadCount(), 0);

  state.setCaretColour(CaretColour::butter);
  // No scheduler turn is needed here: a colour set by hand reaches the mirror within the call.
  EXPECT_EQ(h.sharedDefaults.string("caretColour.v1"), "butter");
  EXPECT_EQ(h.widgets.reloadCount(), 1);

  // The same colour again writes nothing and reloads nothing.
  state.setCaretColour(CaretColour::butter);
  EXPECT_EQ(h.widgets.reloadCount(), 1);
}

TEST(AppStateSettings, FollowingTheTerminalMirrorsItsTonesAndStoppingRemovesThem) {
  AppStateHarness h;
  dracula().save(h.defaults);
  h.defaults.setBoolean("caretColour.matchesTerminal.v1", true);
  AppState& state = h.build();
  h.scheduler.runUntilIdle();
  // Building with the setting already on is enough to mirror the tones, once the queued work has
  // run.
  const auto tones = state.terminalSchemes().mapping.value()->tones;
  EXPECT_EQ(CaretColour::Tones::load(h.sharedDefaults), tones);
  // Following the terminal may already have reloaded the widget, so the count is taken relative to
  // this point.
  const int reloads = h.widgets.reloadCount();

  state.matchesTerminal.set(false);
  // The key is removed, not overwritten with the tones of the chosen colour.
  EXPECT_FALSE(h.sharedDefaults.object("caretColour.terminalTones.v1"));
  EXPECT_EQ(h.widgets.reloadCount(), reloads + 1);
}

TEST(AppStateSettings, WithoutSharedDefaultsNothingIsMirrored) {
  AppStateHarness h;
  // Makes build() pass a null pointer for the shared defaults, so it has to be set before. A
  // colour change must then work without a mirror and without reloading the widget.
  h.sharedDefaultsAvailable = false;
  AppState& state = h.build();
  state.setCaretColour(CaretColour::coral);
  h.scheduler.runUntilIdle();
  EXPECT_EQ(h.widgets.reloadCount(), 0);
}

// The second report of the same failure shows no further bubble, so repeated failing saves don't
// flood the user with messages.
TEST(AppStateSettings, AFailingSettingsSaveIsShownOnCaretOnce) {
  AppStateHarness h;
  AppState& state = h.build();
  state.defaultsSaveFailed();
  state.defaultsSaveFailed();
  EXPECT_EQ(h.feedback->texts(), std::vector<std::string>{"Couldn't save your settings"});
  EXPECT_EQ(state.caret().state(), CaretState::oops);
}

// Follows the same rule as a failing save, with its own message: two reports, one bubble.
TEST(AppStateSettings, ADamagedSettingsFileIsShownOnCaretOnce) {
  AppStateHarness h;
  AppState& state = h.build();
  state.settingsFileWasDamaged();
  state.settingsFileWasDamaged();
  EXPECT_EQ(h.feedback->texts(), std::vector<std::string>{"Settings were damaged and reset"});
  EXPECT_EQ(state.caret().state(), CaretState::oops);
}

}  // namespace
}  // namespace wf
