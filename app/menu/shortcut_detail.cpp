#include "app/menu/shortcut_detail.h"

#include "app/keys/rich_paste.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// A snippet shows this many characters of its text, an Apple Shortcut this
// many of its name; whole characters, no ellipsis.
constexpr std::size_t snippetCharacters = 20;
constexpr std::size_t appleShortcutCharacters = 16;

std::string detailText(const Shortcut& shortcut, const ShortcutDetailContext& context) {
  using Kind = ShortcutAction::Kind;
  const ShortcutAction& action = shortcut.action;
  switch (action.kind()) {
    case Kind::insertDate:
    case Kind::insertTime:
    case Kind::insertDateTime:
    case Kind::insertISOWeek:
      return action.textToInsert(context.now, context.timeZone).value_or("");
    case Kind::insertISO8601: return "ISO 8601";
    case Kind::pastePlainText: return "plain text";
    case Kind::pasteMarkdownAsRichText:
      return "MD → " + std::string(formatDisplayName(action.as<ShortcutAction::PasteMarkdownAsRichText>()->target));
    case Kind::insertCustomText:
      return std::string(graphemePrefix(action.as<ShortcutAction::InsertCustomText>()->text, snippetCharacters));
    case Kind::secondaryClipboardCopy: return "⇪ clipboard";
    case Kind::secondaryClipboardPaste: return context.secondaryClipboard ? "ready" : "empty";
    case Kind::saveToNotebook: return "selection → note";
    case Kind::saveToNotebookHighlighted: return "selection → ⭐";
    case Kind::openNotebook: return "";
    case Kind::saveWithComment: return "selection → note + comment";
    case Kind::openPicker: {
      auto group = PickerGroup::find(context.pickerGroups, action.as<ShortcutAction::OpenPicker>()->groupID);
      return group ? group->name : "Picker";
    }
    case Kind::simulateKeyCombo: {
      const auto* combo = action.as<ShortcutAction::SimulateKeyCombo>();
      return Shortcut::comboString(combo->keyCode, combo->modifiers);
    }
    case Kind::runAppleShortcut: {
      const std::string& name = action.as<ShortcutAction::RunAppleShortcut>()->name;
      if (name.empty()) return "not set";
      return std::string(graphemePrefix(name, appleShortcutCharacters));
    }
    case Kind::dictate: return "hold to talk";
  }
  return "";
}

}  // namespace

std::string shortcutDetail(const Shortcut& shortcut, const ShortcutDetailContext& context) {
  // The row draws its detail on one line and measures it so: a snippet's
  // line break ("Best regards,\nYour N") is a space there.
  return join(splitLines(detailText(shortcut, context)), " ");
}

}  // namespace wf
