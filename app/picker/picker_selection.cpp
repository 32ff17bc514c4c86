#include "app/picker/picker_selection.h"

#include <algorithm>

namespace wf {

std::optional<std::size_t> PickerSelection::afterFilter(std::size_t rowCount) {
  if (rowCount == 0) return std::nullopt;
  return 0;
}

std::optional<std::size_t> PickerSelection::moved(std::optional<std::size_t> selected, int step,
                                                  std::size_t rowCount) {
  if (rowCount == 0) return std::nullopt;
  // No selection counts as the row before the first.
  const long long from = selected ? static_cast<long long>(*selected) : -1;
  const long long target = std::clamp<long long>(from + step, 0, static_cast<long long>(rowCount) - 1);
  return static_cast<std::size_t>(target);
}

std::optional<std::size_t> PickerSelection::quickSelect(std::size_t digitIndex, std::size_t rowCount) {
  if (digitIndex > 8 || digitIndex >= rowCount) return std::nullopt;
  return digitIndex;
}

std::string PickerSelection::preview(const std::vector<PickerItem>& rows, std::optional<std::size_t> selected) {
  if (!selected || *selected >= rows.size()) return {};
  const auto* prompt = rows[*selected].action.as<PickerAction::InsertPrompt>();
  return prompt ? prompt->body : std::string();
}

}  // namespace wf
