#include "app/keys/shortcut_category.h"

#include "app/keys/automation_texts.h"

namespace wf {

std::string_view rawValue(ShortcutCategory category) {
  switch (category) {
    case ShortcutCategory::dateTime: return "Date & Time";
    case ShortcutCategory::clipboard: return "Clipboard";
    case ShortcutCategory::notebook: return "Notebook";
    case ShortcutCategory::personalSnippets: return "Personal Snippets";
    case ShortcutCategory::keyCombo: return "Key Combos";
    case ShortcutCategory::appleShortcuts: return AutomationTexts::categoryTitle;
    case ShortcutCategory::dictation: return "Dictation";
  }
  return {};
}

std::optional<ShortcutCategory> shortcutCategoryFromRawValue(std::string_view raw) {
  for (ShortcutCategory category : allShortcutCategories) {
    if (rawValue(category) == raw) return category;
  }
  return std::nullopt;
}

std::string_view caseName(ShortcutCategory category) {
  switch (category) {
    case ShortcutCategory::dateTime: return "dateTime";
    case ShortcutCategory::clipboard: return "clipboard";
    case ShortcutCategory::notebook: return "notebook";
    case ShortcutCategory::personalSnippets: return "personalSnippets";
    case ShortcutCategory::keyCombo: return "keyCombo";
    case ShortcutCategory::appleShortcuts: return "appleShortcuts";
    case ShortcutCategory::dictation: return "dictation";
  }
  return {};
}

}  // namespace wf
