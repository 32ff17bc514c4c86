/*
 * Works out what the Shortcuts section shows and how its edits apply to the one flat shortcut
 * list. Rows are handled as positions in that full list: rowPositions finds a category's
 * positions, and removalOrder turns rows chosen within the category back into them. For an added
 * shortcut, lowestFreeKeyCode yields a key code and the three makers build the entry on the code
 * they are given. All functions are stateless and leave the caller's list unchanged.
 */
#include "app/settings/shortcuts_section.h"

#include <algorithm>
#include <set>

#include "app/keys/automation_texts.h"
#include "app/keys/modifier_flags.h"

namespace wf {

std::vector<ShortcutCategory> ShortcutsSection::listedCategories() {
  std::vector<ShortcutCategory> listed;
  for (ShortcutCategory category : allShortcutCategories)
    if (category != ShortcutCategory::dictation) listed.push_back(category);
  return listed;
}

// Only the automations' line uses `automationsFolder`, and it goes in as given; shortening it with
// "~" is folderAsShown's work.
std::string ShortcutsSection::categoryDescription(ShortcutCategory category, std::string_view automationsFolder) {
  const std::string prefix(keyCapPrefix);
  switch (category) {
    case ShortcutCategory::dateTime: return "Instantly type dates, times, and timestamps into any app.";
    case ShortcutCategory::clipboard:
      return "A second clipboard, plain-text paste, and markdown conversion. Copy with " + prefix +
             "C, paste with " + prefix + "V.";
    case ShortcutCategory::notebook:
      return "Select text and press " + prefix + "S to save it. Never lose a snippet again.";
    case ShortcutCategory::personalSnippets: return "Quick-access text you type every day. Edit the values below.";
    case ShortcutCategory::keyCombo: return "Trigger any keyboard shortcut. Record the target combo below.";
    case ShortcutCategory::appleShortcuts: return AutomationTexts::categoryDescription(automationsFolder);
    case ShortcutCategory::dictation: return {};
  }
  return {};
}

std::string ShortcutsSection::folderAsShown(std::string_view folder, std::string_view home) {
  while (home.size() > 1 && home.ends_with('/')) home.remove_suffix(1);
  // An empty home is a prefix of every path, so without this "/srv/x" would become "~/srv/x".
  if (home.empty() || home == "/") return std::string(folder);
  if (folder == home) return "~";
  // The rest must begin with a slash, so that "/home/annie" is not taken to lie below "/home/ann".
  if (folder.starts_with(home) && folder.substr(home.size()).starts_with('/'))
    return "~" + std::string(folder.substr(home.size()));
  return std::string(folder);
}

bool ShortcutsSection::rowsHaveDeleteButton(ShortcutCategory category) {
  return category == ShortcutCategory::personalSnippets || category == ShortcutCategory::keyCombo ||
         category == ShortcutCategory::appleShortcuts;
}

// The positions hold only while the list keeps its order and length; after an insertion or removal
// they must be computed again.
std::vector<std::size_t> ShortcutsSection::rowPositions(const std::vector<Shortcut>& shortcuts,
                                                        ShortcutCategory category) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < shortcuts.size(); ++i)
    if (shortcuts[i].action.category() == category) positions.push_back(i);
  return positions;
}

std::optional<std::uint16_t> ShortcutsSection::lowestFreeKeyCode(const std::vector<Shortcut>& shortcuts) {
  std::set<std::uint16_t> taken;
  for (const Shortcut& shortcut : shortcuts) taken.insert(shortcut.keyCode);
  // Shortcut::assignableKeyCodes() is in ascending order.
  for (std::uint16_t code : Shortcut::assignableKeyCodes())
    if (!taken.contains(code)) return code;
  return std::nullopt;
}

// None of the three makers checks that `keyCode` is free. Each call draws a new random id, so two
// shortcuts made on the same key still differ.
Shortcut ShortcutsSection::newSnippet(std::uint16_t keyCode) {
  return Shortcut(Uuid::random(), keyCode, "Snippet", ShortcutAction::insertCustomText(""), true);
}

Shortcut ShortcutsSection::newKeyCombo(std::uint16_t keyCode) {
  // Ctrl+A: a combination the recorder shows at once, not "Click to record…".
  return Shortcut(Uuid::random(), keyCode, "Key Combo", ShortcutAction::simulateKeyCombo(0, modifier_flags::command),
                  true);
}

Shortcut ShortcutsSection::newAppleShortcut(std::uint16_t keyCode) {
  return Shortcut(Uuid::random(), keyCode, std::string(AutomationTexts::newShortcutLabel),
                  ShortcutAction::runAppleShortcut("", false), true);
}

// Only an absent text gives the dash; an action whose text is empty shows an empty string.
std::string ShortcutsSection::example(const ShortcutAction& action, Date now, const TimeZone& timeZone) {
  if (auto text = action.textToInsert(now, timeZone)) return *text;
  return "—";
}

std::vector<std::size_t> ShortcutsSection::removalOrder(const std::vector<std::size_t>& sectionRows,
                                                        const std::vector<std::size_t>& chosen) {
  std::vector<std::size_t> positions;
  for (std::size_t offset : chosen)
    if (offset < sectionRows.size()) positions.push_back(sectionRows[offset]);
  // Removing position 4 before 7 would shift the entry at 7 down to 6, so the higher position has
  // to go first.
  std::sort(positions.begin(), positions.end(), std::greater<>());
  // unique drops only neighbouring equals, so it relies on the sort above. A row chosen twice
  // would otherwise cost a second, unrelated entry.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

}  // namespace wf
