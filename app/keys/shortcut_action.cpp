#include "app/keys/shortcut_action.h"

#include <array>
#include <type_traits>

#include "platform/base/text.h"

namespace wf {
namespace {

constexpr std::array<std::string_view, ShortcutAction::caseCount> caseNames = {
    "insertDate",
    "insertTime",
    "insertDateTime",
    "insertISOWeek",
    "insertISO8601",
    "pastePlainText",
    "pasteMarkdownAsRichText",
    "insertCustomText",
    "secondaryClipboardCopy",
    "secondaryClipboardPaste",
    "saveToNotebook",
    "saveToNotebookHighlighted",
    "openNotebook",
    "saveWithComment",
    "openPicker",
    "simulateKeyCombo",
    "runAppleShortcut",
    "dictate",
};

static_assert(std::variant_size_v<ShortcutAction::Payload> == ShortcutAction::caseCount);

}  // namespace

std::string_view ShortcutAction::caseName(Kind kind) { return caseNames[static_cast<std::size_t>(kind)]; }

std::optional<ShortcutAction::Kind> ShortcutAction::kindFromCaseName(std::string_view name) {
  for (std::size_t i = 0; i < caseNames.size(); ++i) {
    if (caseNames[i] == name) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

ShortcutCategory ShortcutAction::category() const {
  switch (kind()) {
    case Kind::insertDate:
    case Kind::insertTime:
    case Kind::insertDateTime:
    case Kind::insertISOWeek:
    case Kind::insertISO8601: return ShortcutCategory::dateTime;
    case Kind::pastePlainText:
    case Kind::pasteMarkdownAsRichText:
    case Kind::secondaryClipboardCopy:
    case Kind::secondaryClipboardPaste: return ShortcutCategory::clipboard;
    case Kind::saveToNotebook:
    case Kind::saveToNotebookHighlighted:
    case Kind::openNotebook:
    case Kind::saveWithComment: return ShortcutCategory::notebook;
    case Kind::insertCustomText:
    case Kind::openPicker: return ShortcutCategory::personalSnippets;
    case Kind::simulateKeyCombo: return ShortcutCategory::keyCombo;
    case Kind::runAppleShortcut: return ShortcutCategory::appleShortcuts;
    case Kind::dictate: return ShortcutCategory::dictation;
  }
  return ShortcutCategory::dateTime;
}

bool operator==(const ShortcutAction& lhs, const ShortcutAction& rhs) {
  if (lhs.kind() != rhs.kind()) return false;
  return std::visit(
      [&](const auto& a) {
        using P = std::decay_t<decltype(a)>;
        const P& b = *rhs.as<P>();
        if constexpr (std::is_same_v<P, ShortcutAction::InsertDate> ||
                      std::is_same_v<P, ShortcutAction::InsertTime> ||
                      std::is_same_v<P, ShortcutAction::InsertDateTime>) {
          return canonicallyEqual(a.format, b.format);
        } else if constexpr (std::is_same_v<P, ShortcutAction::PasteMarkdownAsRichText>) {
          return canonicallyEqual(a.target, b.target);
        } else if constexpr (std::is_same_v<P, ShortcutAction::InsertCustomText>) {
          return canonicallyEqual(a.text, b.text);
        } else if constexpr (std::is_same_v<P, ShortcutAction::OpenPicker>) {
          return a.groupID == b.groupID;
        } else if constexpr (std::is_same_v<P, ShortcutAction::SimulateKeyCombo>) {
          return a.keyCode == b.keyCode && a.modifiers == b.modifiers;
        } else if constexpr (std::is_same_v<P, ShortcutAction::RunAppleShortcut>) {
          return canonicallyEqual(a.name, b.name) && a.captureSelection == b.captureSelection;
        } else {
          return true;
        }
      },
      lhs.payload());
}

}  // namespace wf
