#pragma once
// The rows of one shortcut category: each enabled shortcut whose action
// belongs to the category, with its Vetch-key combination as detail.
#include <vector>

#include "app/keys/shortcut.h"
#include "app/keys/shortcut_category.h"
#include "app/menu/section_provider.h"

namespace wf {

struct ShortcutSectionProvider final : SectionProvider {
  ShortcutSectionProvider(ShortcutCategory category, std::vector<Shortcut> shortcuts)
      : category(category), shortcuts(std::move(shortcuts)) {}

  ShortcutCategory category;
  // Shortcuts in the user's order: those of the category, or all of them
  // (the others give no rows).
  std::vector<Shortcut> shortcuts;

  // "shortcuts." and the category's case name ("shortcuts.dateTime").
  std::string id() const override;
  // The category's title ("Date & Time").
  std::string title() const override;
  std::vector<SectionItem> items() const override;
};

}  // namespace wf
