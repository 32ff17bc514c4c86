#pragma once
// The groups in which the menu and the settings window list shortcuts. The
// raw value is also the title of the menu section and of the settings group.
#include <array>
#include <optional>
#include <string_view>

namespace wf {

enum class ShortcutCategory {
  dateTime,
  clipboard,
  notebook,
  personalSnippets,
  keyCombo,
  appleShortcuts,
  dictation,
};

// Every category, in the order the menu and the settings window list them.
inline constexpr std::array<ShortcutCategory, 7> allShortcutCategories = {
    ShortcutCategory::dateTime,         ShortcutCategory::clipboard, ShortcutCategory::notebook,
    ShortcutCategory::personalSnippets, ShortcutCategory::keyCombo,  ShortcutCategory::appleShortcuts,
    ShortcutCategory::dictation,
};

// "Date & Time", "Clipboard", "Notebook", "Personal Snippets", "Key Combos",
// "Automations" (AutomationTexts), "Dictation".
std::string_view rawValue(ShortcutCategory category);

// The category whose raw value is exactly `raw` (case-sensitive), or none.
std::optional<ShortcutCategory> shortcutCategoryFromRawValue(std::string_view raw);

// The case name ("dateTime", "personalSnippets", ...), from which the menu
// forms its section identifiers.
std::string_view caseName(ShortcutCategory category);

}  // namespace wf
