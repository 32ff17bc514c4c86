// The built-in shortcut list, merging it into a stored list, and the
// snippet-picker shortcut.
#include <algorithm>
#include <set>

#include "app/keys/picker_group_ids.h"
#include "app/keys/shortcut.h"

namespace wf {
namespace {

// Dates and times compare without their pattern: a user who changed the
// pattern still has the action. Everything else keeps its payload.
ShortcutAction normalisedForMerge(const ShortcutAction& action) {
  switch (action.kind()) {
    case ShortcutAction::Kind::insertDate: return ShortcutAction::insertDate("");
    case ShortcutAction::Kind::insertTime: return ShortcutAction::insertTime("");
    default: return action;
  }
}

bool isPersonalSnippet(const Shortcut& shortcut) {
  return shortcut.action.kind() == ShortcutAction::Kind::insertCustomText;
}

}  // namespace

std::vector<Shortcut> Shortcut::defaultShortcuts(std::string_view dateFormat, std::string_view timeFormat,
                                                 bool includeDictation) {
  using A = ShortcutAction;
  std::vector<Shortcut> rows;
  rows.reserve(28);
  auto add = [&](std::uint16_t keyCode, const char* label, ShortcutAction action) {
    rows.emplace_back(Uuid::random(), keyCode, label, std::move(action), true);
  };
  add(2, "Insert Date", A::insertDate(std::string(dateFormat)));
  add(17, "Insert Time", A::insertTime(std::string(timeFormat)));
  add(13, "Insert ISO Week", A::insertISOWeek());
  add(34, "Insert ISO 8601", A::insertISO8601());
  add(8, "Secondary Copy", A::secondaryClipboardCopy());
  add(9, "Secondary Paste", A::secondaryClipboardPaste());
  add(35, "Paste as Plain Text", A::pastePlainText());
  add(46, "MD \u2192 Notes", A::pasteMarkdownAsRichText("notes"));
  add(15, "MD \u2192 Word", A::pasteMarkdownAsRichText("word"));
  add(5, "MD \u2192 HTML", A::pasteMarkdownAsRichText("html"));
  add(31, "MD \u2192 Notion", A::pasteMarkdownAsRichText("notion"));
  add(40, "MD \u2192 Slack", A::pasteMarkdownAsRichText("slack"));
  add(1, "Save to Notebook", A::saveToNotebook());
  add(4, "Save Highlighted", A::saveToNotebookHighlighted());
  add(0, "Save with Comment", A::saveWithComment());
  add(45, "Open Notebook", A::openNotebook());
  // Placeholder snippets the user is meant to overwrite; the addresses are
  // reserved example domains that reach nobody.
  add(18, "Email", A::insertCustomText("you@example.com"));
  add(19, "Phone", A::insertCustomText("+1 555-0100"));
  add(20, "Full Name", A::insertCustomText("Your Name"));
  add(21, "Address", A::insertCustomText("123 Main St"));
  add(23, "City, State ZIP", A::insertCustomText("City, ST 00000"));
  add(22, "Company", A::insertCustomText("Company Name"));
  add(26, "Title", A::insertCustomText("Job Title"));
  add(28, "Website", A::insertCustomText("https://www.example.com"));
  add(25, "Username", A::insertCustomText("username"));
  add(29, "Signature", A::insertCustomText("Best regards,\nYour Name"));
  add(37, "Prompt Picker", A::openPicker(picker_group_ids::builtInPrompts()));
  add(49, "Dictate (hold)", A::dictate());

  if (!includeDictation) {
    const ShortcutAction dictate = A::dictate();
    std::erase_if(rows, [&](const Shortcut& row) { return row.action == dictate; });
  }
  return rows;
}

std::vector<Shortcut> Shortcut::mergingNewDefaults(const std::vector<Shortcut>& defaults,
                                                   const std::vector<Shortcut>& stored) {
  std::vector<ShortcutAction> present;
  std::set<std::uint16_t> takenKeys;
  for (const Shortcut& shortcut : stored) {
    if (!isPersonalSnippet(shortcut)) present.push_back(normalisedForMerge(shortcut.action));
    takenKeys.insert(shortcut.keyCode);
  }

  std::vector<Shortcut> result = stored;
  for (const Shortcut& row : defaults) {
    if (isPersonalSnippet(row)) continue;
    const ShortcutAction normalised = normalisedForMerge(row.action);
    if (std::ranges::find(present, normalised) != present.end()) continue;
    Shortcut added = row;
    if (takenKeys.contains(row.keyCode)) {
      added.isEnabled = false;
      added.keyCode = noKey;
    }
    result.push_back(std::move(added));
  }
  return result;
}

std::vector<Shortcut> Shortcut::ensuringSnippetPicker(const std::vector<Shortcut>& shortcuts, const Uuid& groupID,
                                                      std::uint16_t keyCode) {
  const ShortcutAction opensGroup = ShortcutAction::openPicker(groupID);
  bool keyTaken = false;
  for (const Shortcut& shortcut : shortcuts) {
    if (shortcut.action == opensGroup || shortcut.label == "Snippet Picker") return shortcuts;
    if (shortcut.keyCode == keyCode) keyTaken = true;
  }
  std::vector<Shortcut> result = shortcuts;
  result.emplace_back(Uuid::random(), keyCode, "Snippet Picker", opensGroup, !keyTaken);
  return result;
}

}  // namespace wf
