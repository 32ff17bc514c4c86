#include "app/menu/shortcut_detail.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Tuesday 10 June 2025, 09:05 UTC.
constexpr Date detailNow = Date::fromUnix(1749546300);

struct DetailCase {
  const char* name;
  ShortcutAction action;
  std::string detail;
  std::optional<std::string> secondaryClipboard = std::nullopt;
};

std::vector<DetailCase> detailCases() {
  const Uuid missingGroup = *Uuid::parse("99999999-9999-4999-8999-999999999999");
  return {
      {"DateInItsPattern", ShortcutAction::insertDate("EEE d MMM"), "Tue 10 Jun"},
      {"Time", ShortcutAction::insertTime("HH:mm"), "09:05"},
      {"DateTime", ShortcutAction::insertDateTime("yyyy-MM-dd HH:mm"), "2025-06-10 09:05"},
      {"RichTextTarget", ShortcutAction::pasteMarkdownAsRichText("slack"), "MD → Slack"},
      {"RichTextUnknownTarget", ShortcutAction::pasteMarkdownAsRichText("typewriter"), "MD → Rich Text"},
      {"SnippetCutAtTwentyCharactersWithoutEllipsis", ShortcutAction::insertCustomText("Thanks for your help today!"),
       "Thanks for your help"},
      {"SnippetLineBreakIsASpace", ShortcutAction::insertCustomText("Best regards,\nYour Name"),
       "Best regards, Your N"},
      {"SnippetCrLfIsOneSpace", ShortcutAction::insertCustomText("Hi,\r\nAda"), "Hi, Ada"},
      {"SnippetCountsCharactersNotBytes", ShortcutAction::insertCustomText("éééééééééééééééééééééé"),
       "éééééééééééééééééééé"},
      {"PickerByGroupName", ShortcutAction::openPicker(PickerGroup::builtInPromptsID()), "Prompts"},
      {"PickerWithoutItsGroup", ShortcutAction::openPicker(missingGroup), "Picker"},
      {"KeyCombo", ShortcutAction::simulateKeyCombo(0, (1u << 18) | (1u << 20)), "Ctrl+Super+A"},
      {"AppleShortcutWithoutName", ShortcutAction::runAppleShortcut("", false), "not set"},
      {"AppleShortcutCutAtSixteen", ShortcutAction::runAppleShortcut("Summarise the selection", true),
       "Summarise the se"},
      {"ISOWeek", ShortcutAction::insertISOWeek(), "W24"},
      {"ISO8601", ShortcutAction::insertISO8601(), "ISO 8601"},
      {"PlainText", ShortcutAction::pastePlainText(), "plain text"},
      {"SecondaryCopy", ShortcutAction::secondaryClipboardCopy(), "⇪ clipboard"},
      {"SecondaryPasteEmpty", ShortcutAction::secondaryClipboardPaste(), "empty"},
      {"SecondaryPasteHoldingAnEmptyText", ShortcutAction::secondaryClipboardPaste(), "ready", std::string()},
      {"SaveToNotebook", ShortcutAction::saveToNotebook(), "selection → note"},
      {"SaveHighlighted", ShortcutAction::saveToNotebookHighlighted(), "selection → ⭐"},
      {"OpenNotebook", ShortcutAction::openNotebook(), ""},
      {"SaveWithComment", ShortcutAction::saveWithComment(), "selection → note + comment"},
      {"Dictate", ShortcutAction::dictate(), "hold to talk"},
  };
}

class ShortcutDetail : public testing::TestWithParam<DetailCase> {};

TEST_P(ShortcutDetail, IsTheRowsRightHandText) {
  const std::vector<PickerGroup> groups = {PickerGroup::builtInPrompts()};
  const ShortcutDetailContext context{
      .pickerGroups = groups,
      .secondaryClipboard = GetParam().secondaryClipboard,
      .now = detailNow,
      .timeZone = TimeZone::utc(),
  };
  Shortcut shortcut(Uuid::random(), 2, "Row", GetParam().action, true);
  EXPECT_EQ(shortcutDetail(shortcut, context), GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(EveryAction, ShortcutDetail, testing::ValuesIn(detailCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wf
