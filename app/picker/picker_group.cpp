#include "app/picker/picker_group.h"

#include <algorithm>

#include "app/keys/picker_group_ids.h"
#include "platform/base/text.h"

namespace wf {

bool operator==(const PickerGroup& lhs, const PickerGroup& rhs) {
  return lhs.id == rhs.id && canonicallyEqual(lhs.name, rhs.name) && lhs.triggerKeyCode == rhs.triggerKeyCode &&
         lhs.items == rhs.items && lhs.groupType == rhs.groupType && lhs.isBuiltIn == rhs.isBuiltIn;
}

const Uuid& PickerGroup::builtInSnippetsID() { return picker_group_ids::builtInSnippets(); }

const Uuid& PickerGroup::builtInPromptsID() { return picker_group_ids::builtInPrompts(); }

PickerGroup PickerGroup::builtInPrompts() {
  return PickerGroup{
      .id = builtInPromptsID(),
      .name = "Prompts",
      .triggerKeyCode = 37,
      .items = {},
      .groupType = PickerGroupType::aiPrompts,
      .isBuiltIn = true,
  };
}

std::optional<PickerGroup> PickerGroup::find(const std::vector<PickerGroup>& groups, const Uuid& id) {
  auto it = std::ranges::find(groups, id, &PickerGroup::id);
  if (it == groups.end()) return std::nullopt;
  return *it;
}

std::vector<PickerGroup> PickerGroup::migrateSnippets(const std::vector<Shortcut>& shortcuts) {
  constexpr std::size_t subtitleCharacters = 60;
  constexpr std::size_t quickSelectRows = 9;

  std::vector<PickerItem> rows;
  for (const Shortcut& shortcut : shortcuts) {
    const auto* snippet = shortcut.action.as<ShortcutAction::InsertCustomText>();
    if (!snippet) continue;
    const std::size_t made = rows.size();
    rows.push_back(PickerItem{
        .id = Uuid::random(),
        .label = shortcut.label,
        .subtitle = std::string(graphemePrefix(snippet->text, subtitleCharacters)),
        .action = PickerAction::insertText(snippet->text),
        .quickSelectIndex = made < quickSelectRows ? std::optional<std::int64_t>(made + 1) : std::nullopt,
    });
  }
  return {PickerGroup{
      .id = builtInSnippetsID(),
      .name = "Snippets",
      .triggerKeyCode = 1,
      .items = std::move(rows),
      .groupType = PickerGroupType::snippets,
      .isBuiltIn = true,
  }};
}

std::vector<PickerGroup> PickerGroup::ensureBuiltInPrompts(const std::vector<PickerGroup>& groups) {
  if (std::ranges::find(groups, builtInPromptsID(), &PickerGroup::id) != groups.end()) return groups;
  std::vector<PickerGroup> result = groups;
  result.push_back(builtInPrompts());
  return result;
}

}  // namespace wf
