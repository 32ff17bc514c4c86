/*
 * Checks which MenuActions operations a shortcut or a clicked row leads to, and whether they go
 * through the previous application. Two tables pair an action with the log it should leave in
 * RecordingMenuActions, where a step handed to runInPreviousApp shows up with the prefix "previous
 * app: ". Parameterized tests run the table entries one by one, and one further test holds a step
 * back to show that its text is fixed at the click.
 */
#include "app/menu/menu_item_action.h"

#include <gtest/gtest.h>

#include "app/menu/menu_test_support.h"

namespace wf {
namespace {

// Tuesday 10 June 2025, 09:00 UTC.
constexpr Date testNow = Date::fromUnix(1749546000);
const Uuid groupID = *Uuid::parse("11111111-2222-3333-4444-555555555555");

struct ShortcutCase {
  // Becomes the last part of the test's name, so it must be unique within the table and made of
  // letters, digits or underscores, as GoogleTest demands.
  const char* name;
  ShortcutAction action;
  // The whole log, in order: an extra call fails the test as much as a missing one.
  std::vector<std::string> calls;
};

// The texts follow from testNow in UTC: 10 June 2025 falls in ISO week 24, hence "W24". The key
// combination's modifiers, 1u << 20, are logged in decimal as 1048576. The two runAppleShortcut
// entries differ in whether they capture the selection, which decides if the call goes through the
// previous application.
std::vector<ShortcutCase> shortcutCases() {
  return {
      {"InsertDate", ShortcutAction::insertDate("yyyy-MM-dd"), {"previous app: insertText 2025-06-10"}},
      {"InsertTime", ShortcutAction::insertTime("HH:mm"), {"previous app: insertText 09:00"}},
      {"InsertDateTime", ShortcutAction::insertDateTime("yyyy-MM-dd HH:mm"),
       {"previous app: insertText 2025-06-10 09:00"}},
      {"InsertISOWeek", ShortcutAction::insertISOWeek(), {"previous app: insertText W24"}},
      {"InsertISO8601", ShortcutAction::insertISO8601(), {"previous app: insertText 2025-06-10T09:00:00Z"}},
      {"PasteRichText", ShortcutAction::pasteMarkdownAsRichText("slack"),
       {"previous app: pasteMarkdownAsRichText slack"}},
      {"Snippet", ShortcutAction::insertCustomText("Kind regards"), {"previous app: insertCustomText Kind regards"}},
      {"OpenPicker", ShortcutAction::openPicker(groupID), {"previous app: openPicker " + groupID.string()}},
      {"KeyCombo", ShortcutAction::simulateKeyCombo(0, 1u << 20), {"previous app: postKeyCombo 0 1048576"}},
      {"AppleShortcutCapturing", ShortcutAction::runAppleShortcut("Summarise", true),
       {"previous app: runAppleShortcut Summarise capturing"}},
      {"AppleShortcutAlone", ShortcutAction::runAppleShortcut("Lights", false), {"runAppleShortcut Lights"}},
      {"PastePlainText", ShortcutAction::pastePlainText(), {"previous app: pastePlainText"}},
      {"SecondaryCopy", ShortcutAction::secondaryClipboardCopy(), {"previous app: secondaryClipboardCopy"}},
      {"SecondaryPaste", ShortcutAction::secondaryClipboardPaste(), {"previous app: secondaryClipboardPaste"}},
      {"SaveToNotebook", ShortcutAction::saveToNotebook(), {"previous app: saveSelectionToNotebook"}},
      {"SaveHighlighted", ShortcutAction::saveToNotebookHighlighted(),
       {"previous app: saveSelectionToNotebook highlighted"}},
      {"OpenNotebook", ShortcutAction::openNotebook(), {"openWindow notebook"}},
      {"SaveWithComment", ShortcutAction::saveWithComment(), {"previous app: saveSelectionWithComment"}},
      // No section lists dictation; a dictate shortcut opens its settings.
      {"Dictate", ShortcutAction::dictate(), {"openSettings dictation"}},
  };
}

class PerformShortcut : public testing::TestWithParam<ShortcutCase> {};

TEST_P(PerformShortcut, CallsTheOperationOfItsAction) {
  test::RecordingMenuActions actions;
  Shortcut shortcut(Uuid::random(), 2, "Row", GetParam().action, true);
  performShortcut(shortcut, actions, testNow, TimeZone::utc());
  EXPECT_EQ(actions.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(EveryAction, PerformShortcut, testing::ValuesIn(shortcutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PerformShortcut, TheDateIsTheClickTimeEvenWhenTheStepRunsLater) {
  test::RecordingMenuActions actions;
  // With holdSteps the recorder keeps the step instead of running it, as when the other
  // application takes a while to come to the front.
  actions.holdSteps = true;
  performShortcut(Shortcut(Uuid::random(), 2, "Time", ShortcutAction::insertTime("HH:mm:ss"), true), actions, testNow,
                  TimeZone::utc());
  ASSERT_EQ(actions.heldSteps.size(), 1u);
  EXPECT_TRUE(actions.calls.empty());
  // The temporary Shortcut is destroyed by now, so this call also shows that the step keeps its
  // own copy of the text.
  actions.heldSteps.front()();
  EXPECT_EQ(actions.calls, std::vector<std::string>{"insertText 09:00:00"});
}

struct ItemCase {
  const char* name;
  SectionItem::Action action;
  std::vector<std::string> calls;
  // What performItemAction returns: true for the copied note, false for the rest of the table.
  bool copied;
};

const Uuid shortcutID = *Uuid::parse("00000000-0000-0000-0000-0000000000AA");

// RunShortcutThatIsGone uses a random id that the one-entry shortcut list does not hold, so its
// log stays empty. RunShortcut expects the log of the snippet it points to, prefix included, since
// it takes performShortcut's route.
std::vector<ItemCase> itemCases() {
  return {
      {"InsertText", SectionItem::Action::insertText("hello"), {"previous app: insertCustomText hello"}, false},
      {"InsertPrompt", SectionItem::Action::insertPrompt("Review {{selection}}"),
       {"previous app: insertPrompt Review {{selection}}"}, false},
      {"OpenURL", SectionItem::Action::openURL("https://example.com"), {"openURL https://example.com"}, false},
      {"RunShortcut", SectionItem::Action::runShortcut(shortcutID), {"previous app: insertCustomText snippet"},
       false},
      {"RunShortcutThatIsGone", SectionItem::Action::runShortcut(Uuid::random()), {}, false},
      {"RunAppleShortcut", SectionItem::Action::runAppleShortcut("Lights"), {"runAppleShortcut Lights"}, false},
      // A note is only copied: no paste follows, and the row shows its mark.
      {"CopyNote", SectionItem::Action::copyToClipboard("a note"), {"copyToClipboard a note"}, true},
      {"OpenMeeting", SectionItem::Action::openMeeting("cal::x::2025-06-10"),
       {"openMeetingNote cal::x::2025-06-10"}, false},
      {"RequestCalendarAccess", SectionItem::Action::requestCalendarAccess(), {"requestCalendarAccess"}, false},
  };
}

class PerformItemAction : public testing::TestWithParam<ItemCase> {};

TEST_P(PerformItemAction, CallsTheOperationOfItsAction) {
  test::RecordingMenuActions actions;
  const std::vector<Shortcut> shortcuts = {
      Shortcut(shortcutID, 1, "Snippet", ShortcutAction::insertCustomText("snippet"), true)};
  // The item's own id is random: performItemAction goes by the action, and a shortcut row is
  // matched by the id inside that action.
  SectionItem item{Uuid::random(), "Row", "", std::nullopt, GetParam().action};
  EXPECT_EQ(performItemAction(item, shortcuts, actions, testNow, TimeZone::utc()), GetParam().copied);
  EXPECT_EQ(actions.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(EveryAction, PerformItemAction, testing::ValuesIn(itemCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wf
