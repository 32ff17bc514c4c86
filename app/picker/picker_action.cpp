#include "app/picker/picker_action.h"

#include <array>

#include "platform/base/text.h"

namespace wf {
namespace {

constexpr std::array<std::string_view, PickerAction::caseCount> caseNames = {
    "insertText", "insertPrompt", "runShortcut", "openURL", "freeInput"};
static_assert(std::variant_size_v<PickerAction::Payload> == PickerAction::caseCount);

}  // namespace

std::string_view PickerAction::caseName(Kind kind) { return caseNames[static_cast<std::size_t>(kind)]; }

std::optional<PickerAction::Kind> PickerAction::kindFromCaseName(std::string_view name) {
  for (std::size_t i = 0; i < caseNames.size(); ++i) {
    if (caseNames[i] == name) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

bool operator==(const PickerAction& lhs, const PickerAction& rhs) {
  if (lhs.kind() != rhs.kind()) return false;
  return std::visit(
      [&](const auto& a) {
        using P = std::decay_t<decltype(a)>;
        const P& b = *rhs.as<P>();
        if constexpr (std::is_same_v<P, PickerAction::InsertText>) {
          return canonicallyEqual(a.text, b.text);
        } else if constexpr (std::is_same_v<P, PickerAction::InsertPrompt>) {
          return canonicallyEqual(a.body, b.body);
        } else if constexpr (std::is_same_v<P, PickerAction::RunShortcut>) {
          return canonicallyEqual(a.name, b.name);
        } else if constexpr (std::is_same_v<P, PickerAction::OpenURL>) {
          return canonicallyEqual(a.address, b.address);
        } else {
          return true;
        }
      },
      lhs.payload());
}

}  // namespace wf
