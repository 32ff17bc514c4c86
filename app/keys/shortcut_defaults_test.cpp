#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/keys/picker_group_ids.h"
#include "app/keys/shortcut.h"

namespace wf {
namespace {

using A = ShortcutAction;

struct Row {
  std::uint16_t keyCode;
  std::string label;
  ShortcutAction action;
};

std::vector<Row> expectedBuiltInRows() {
  const Uuid prompts = *Uuid::parse("5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11");
  return {
      {2, "Insert Date", A::insertDate("yyyy-MM-dd")},
      {17, "Insert Time", A::insertTime("HH:mm")},
      {13, "Insert ISO Week", A::insertISOWeek()},
      {34, "Insert ISO 8601", A::insertISO8601()},
      {8, "Secondary Copy", A::secondaryClipboardCopy()},
      {9, "Secondary Paste", A::secondaryClipboardPaste()},
      {35, "Paste as Plain Text", A::pastePlainText()},
      {46, "MD \u2192 Notes", A::pasteMarkdownAsRichText("notes")},
      {15, "MD \u2192 Word", A::pasteMarkdownAsRichText("word")},
      {5, "MD \u2192 HTML", A::pasteMarkdownAsRichText("html")},
      {31, "MD \u2192 Notion", A::pasteMarkdownAsRichText("notion")},
      {40, "MD \u2192 Slack", A::pasteMarkdownAsRichText("slack")},
      {1, "Save to Notebook", A::saveToNotebook()},
      {4, "Save Highlighted", A::saveToNotebookHighlighted()},
      {0, "Save with Comment", A::saveWithComment()},
      {45, "Open Notebook", A::openNotebook()},
      {18, "Email", A::insertCustomText("you@example.com")},
      {19, "Phone", A::insertCustomText("+1 555-0100")},
      {20, "Full Name", A::insertCustomText("Your Name")},
      {21, "Address", A::insertCustomText("123 Main St")},
      {23, "City, State ZIP", A::insertCustomText("City, ST 00000")},
      {22, "Company", A::insertCustomText("Company Name")},
      {26, "Title", A::insertCustomText("Job Title")},
      {28, "Website", A::insertCustomText("https://www.example.com")},
      {25, "Username", A::insertCustomText("username")},
      {29, "Signature", A::insertCustomText("Best regards,\nYour Name")},
      {37, "Prompt Picker", A::openPicker(prompts)},
      {49, "Dictate (hold)", A::dictate()},
  };
}

void expectRows(const std::vector<Shortcut>& actual, const std::vector<Row>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(actual[i].keyCode, expected[i].keyCode);
    EXPECT_EQ(actual[i].label, expected[i].label);
    EXPECT_EQ(actual[i].action, expected[i].action);
    EXPECT_TRUE(actual[i].isEnabled);
  }
}

TEST(DefaultShortcuts, TheBuiltInListWithDictation) {
  const auto rows = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", true);
  expectRows(rows, expectedBuiltInRows());
  EXPECT_EQ(rows.back().label, "Dictate (hold)");
  EXPECT_EQ(rows.back().keyCode, 49);
}

TEST(DefaultShortcuts, WithoutDictationTheDictateRowIsDropped) {
  auto expected = expectedBuiltInRows();
  expected.pop_back();
  const auto rows = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  expectRows(rows, expected);
  EXPECT_EQ(rows.back().label, "Prompt Picker");
  EXPECT_EQ(rows.back().keyCode, 37);
}

TEST(DefaultShortcuts, PatternsComeFromTheCaller) {
  const auto rows = Shortcut::defaultShortcuts("dd.MM.yyyy", "h:mm a", false);
  EXPECT_EQ(rows[0].action, A::insertDate("dd.MM.yyyy"));
  EXPECT_EQ(rows[1].action, A::insertTime("h:mm a"));
}

TEST(DefaultShortcuts, KeysAreDistinctAssignableAndIdsFreshOnEveryCall) {
  const auto first = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", true);
  const auto second = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", true);
  std::set<std::uint16_t> keys;
  std::set<Uuid> ids;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(Shortcut::isAssignableKeyCode(first[i].keyCode)) << first[i].label;
    keys.insert(first[i].keyCode);
    ids.insert(first[i].id());
    ids.insert(second[i].id());
    EXPECT_EQ(first[i].action, second[i].action);
    EXPECT_EQ(first[i].label, second[i].label);
  }
  EXPECT_EQ(keys.size(), first.size());
  EXPECT_EQ(ids.size(), 2 * first.size());
}

TEST(DefaultShortcuts, PromptPickerOpensTheBuiltInPromptsGroup) {
  const auto rows = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  EXPECT_EQ(rows.back().action, A::openPicker(picker_group_ids::builtInPrompts()));
}

std::vector<std::string> labelsOf(const std::vector<Shortcut>& rows, std::size_t from = 0) {
  std::vector<std::string> labels;
  for (std::size_t i = from; i < rows.size(); ++i) labels.push_back(rows[i].label);
  return labels;
}

const Shortcut* findLabel(const std::vector<Shortcut>& rows, const std::string& label) {
  for (const Shortcut& row : rows) {
    if (row.label == label) return &row;
  }
  return nullptr;
}

TEST(MergingNewDefaults, OnlyASnippetStoredGetsTheSeventeenNonSnippetRows) {
  const auto defaults = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  const std::vector<Shortcut> stored = {Shortcut(Uuid::random(), 1, "Mine", A::insertCustomText("hello"), true)};
  const auto merged = Shortcut::mergingNewDefaults(defaults, stored);

  ASSERT_EQ(merged.size(), 18u);
  EXPECT_EQ(merged[0], stored[0]);
  const std::vector<std::string> expectedLabels = {
      "Insert Date",       "Insert Time",   "Insert ISO Week",  "Insert ISO 8601", "Secondary Copy",
      "Secondary Paste",   "Paste as Plain Text", "MD \u2192 Notes", "MD \u2192 Word", "MD \u2192 HTML",
      "MD \u2192 Notion",  "MD \u2192 Slack",     "Save to Notebook", "Save Highlighted", "Save with Comment",
      "Open Notebook",     "Prompt Picker"};
  EXPECT_EQ(labelsOf(merged, 1), expectedLabels);
  for (std::size_t i = 1; i < merged.size(); ++i) {
    SCOPED_TRACE(merged[i].label);
    if (merged[i].label == "Save to Notebook") {
      EXPECT_FALSE(merged[i].isEnabled);
      EXPECT_EQ(merged[i].keyCode, Shortcut::noKey);
    } else {
      EXPECT_TRUE(merged[i].isEnabled);
      EXPECT_NE(merged[i].keyCode, Shortcut::noKey);
    }
  }
}

TEST(MergingNewDefaults, DateAndTimeCountWhateverTheirPattern) {
  const auto defaults = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  const std::vector<Shortcut> stored = {
      Shortcut(Uuid::random(), 50, "Old date", A::insertDate("dd/MM"), false),
      Shortcut(Uuid::random(), 51, "Old time", A::insertTime("h:mm a"), true),
  };
  const auto merged = Shortcut::mergingNewDefaults(defaults, stored);
  EXPECT_EQ(findLabel(merged, "Insert Date"), nullptr);
  EXPECT_EQ(findLabel(merged, "Insert Time"), nullptr);
}

TEST(MergingNewDefaults, ADateTimeShortcutDoesNotStandForDateOrTime) {
  const auto defaults = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  const std::vector<Shortcut> stored = {
      Shortcut(Uuid::random(), 2, "Stamp", A::insertDateTime("yyyy-MM-dd HH:mm"), true)};
  const auto merged = Shortcut::mergingNewDefaults(defaults, stored);
  const Shortcut* date = findLabel(merged, "Insert Date");
  const Shortcut* time = findLabel(merged, "Insert Time");
  ASSERT_NE(date, nullptr);
  ASSERT_NE(time, nullptr);
  // Key 2 (D) is taken by the stamp, so the date row comes unassigned.
  EXPECT_FALSE(date->isEnabled);
  EXPECT_EQ(date->keyCode, Shortcut::noKey);
  EXPECT_TRUE(time->isEnabled);
  EXPECT_EQ(time->keyCode, 17);
}

TEST(MergingNewDefaults, ATargetWrittenDifferentlyIsAnotherAction) {
  const auto defaults = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  const std::vector<Shortcut> stored = {
      Shortcut(Uuid::random(), 50, "Notes", A::pasteMarkdownAsRichText("Notes"), true)};
  const auto merged = Shortcut::mergingNewDefaults(defaults, stored);
  const Shortcut* notes = findLabel(merged, "MD \u2192 Notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_TRUE(notes->isEnabled);
  EXPECT_EQ(notes->keyCode, 46);
}

TEST(MergingNewDefaults, DisabledAndUnassignedShortcutsStillCount) {
  const auto defaults = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  const std::vector<Shortcut> stored = {
      Shortcut(Uuid::random(), Shortcut::noKey, "Hidden", A::openNotebook(), false),
      // A disabled row still takes its key.
      Shortcut(Uuid::random(), 13, "Off", A::insertCustomText("x"), false),
  };
  const auto merged = Shortcut::mergingNewDefaults(defaults, stored);
  EXPECT_EQ(findLabel(merged, "Open Notebook"), nullptr);
  const Shortcut* week = findLabel(merged, "Insert ISO Week");
  ASSERT_NE(week, nullptr);
  EXPECT_FALSE(week->isEnabled);
  EXPECT_EQ(week->keyCode, Shortcut::noKey);
}

TEST(MergingNewDefaults, AListWithEveryBuiltInActionComesBackEqual) {
  const auto defaults = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", true);
  auto stored = Shortcut::defaultShortcuts("dd.MM.yyyy", "HH:mm:ss", true);
  stored.erase(stored.begin() + 17);  // a deleted built-in snippet is not brought back
  EXPECT_EQ(Shortcut::mergingNewDefaults(defaults, stored), stored);
}

TEST(MergingNewDefaults, NewRowsComeAfterTheStoredOnesInBuiltInOrder) {
  const auto defaults = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", true);
  const std::vector<Shortcut> stored = {
      Shortcut(Uuid::random(), 49, "Custom space", A::pastePlainText(), true),
      Shortcut(Uuid::random(), 0, "Comment", A::saveWithComment(), true),
  };
  const auto merged = Shortcut::mergingNewDefaults(defaults, stored);
  EXPECT_EQ(merged[0], stored[0]);
  EXPECT_EQ(merged[1], stored[1]);
  const std::vector<std::string> expectedLabels = {
      "Insert Date",    "Insert Time",    "Insert ISO Week", "Insert ISO 8601", "Secondary Copy",
      "Secondary Paste", "MD \u2192 Notes", "MD \u2192 Word",  "MD \u2192 HTML",  "MD \u2192 Notion",
      "MD \u2192 Slack", "Save to Notebook", "Save Highlighted", "Open Notebook", "Prompt Picker",
      "Dictate (hold)"};
  EXPECT_EQ(labelsOf(merged, 2), expectedLabels);
  const Shortcut& dictate = merged.back();
  EXPECT_FALSE(dictate.isEnabled);
  EXPECT_EQ(dictate.keyCode, Shortcut::noKey);
}

TEST(EnsuringSnippetPicker, AddsThePickerOnceOnTheGivenKey) {
  const Uuid group = picker_group_ids::builtInSnippets();
  const std::vector<Shortcut> stored = {Shortcut(Uuid::random(), 1, "Save", A::saveToNotebook(), true)};
  const auto added = Shortcut::ensuringSnippetPicker(stored, group, 3);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0], stored[0]);
  EXPECT_EQ(added[1].label, "Snippet Picker");
  EXPECT_EQ(added[1].keyCode, 3);
  EXPECT_EQ(added[1].action, A::openPicker(group));
  EXPECT_TRUE(added[1].isEnabled);

  EXPECT_EQ(Shortcut::ensuringSnippetPicker(added, group, 3), added);
}

TEST(EnsuringSnippetPicker, CasesThatLeaveTheListAlone) {
  const Uuid group = picker_group_ids::builtInSnippets();
  struct Case {
    const char* name;
    Shortcut present;
  };
  const std::vector<Case> cases = {
      {"a shortcut opening the group on another key, disabled",
       Shortcut(Uuid::random(), 50, "Mine", A::openPicker(group), false)},
      {"a shortcut labelled Snippet Picker doing something else",
       Shortcut(Uuid::random(), 3, "Snippet Picker", A::pastePlainText(), true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Shortcut> list = {c.present};
    EXPECT_EQ(Shortcut::ensuringSnippetPicker(list, group, 3), list);
  }
}

TEST(EnsuringSnippetPicker, ATakenKeyAddsItDisabledButKeepsTheKey) {
  const Uuid group = picker_group_ids::builtInSnippets();
  const std::vector<Shortcut> stored = {
      Shortcut(Uuid::random(), 3, "Off on F", A::saveToNotebook(), false),
      // Opening another group does not count.
      Shortcut(Uuid::random(), 50, "Other picker", A::openPicker(Uuid::random()), true),
  };
  const auto added = Shortcut::ensuringSnippetPicker(stored, group, 3);
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(added[2].label, "Snippet Picker");
  EXPECT_FALSE(added[2].isEnabled);
  EXPECT_EQ(added[2].keyCode, 3);
}

}  // namespace
}  // namespace wf
