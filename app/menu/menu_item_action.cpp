/*
 * Turns a clicked row or a shortcut into one call on MenuActions. performItemAction dispatches on
 * the row's action and hands a shortcut row on to performShortcut, which first has the call built
 * as a closure and then either passes it to runInPreviousApp or calls it at once. The closures
 * copy their arguments but point at the MenuActions object, so that object has to outlive a step
 * that is held back.
 */
#include "app/menu/menu_item_action.h"

#include <string>
#include <utility>

namespace wf {

namespace {

constexpr std::string_view notebookWindow = "notebook";

// The shortcut's own step, as it runs once the right application is in
// front. Everything it needs is copied in, since it may run after the menu
// is gone.
std::function<void()> shortcutStep(const ShortcutAction& action, MenuActions& actions, Date now,
                                   const TimeZone& timeZone) {
  using Kind = ShortcutAction::Kind;
  MenuActions* target = &actions;
  switch (action.kind()) {
    case Kind::insertDate:
    case Kind::insertTime:
    case Kind::insertDateTime:
    case Kind::insertISOWeek:
    case Kind::insertISO8601: {
      // The text is made here, while the step is being built, so a step that runs seconds later
      // still inserts the time of the click. An action without text gives an empty function, which
      // performShortcut treats as nothing to do.
      auto text = action.textToInsert(now, timeZone);
      if (!text) return {};
      return [target, text = std::move(*text)] { target->insertText(text); };
    }
    case Kind::pasteMarkdownAsRichText:
      // The result of as<>() is used without a test here and below: the case label has already
      // settled which alternative the action holds.
      return [target, format = action.as<ShortcutAction::PasteMarkdownAsRichText>()->target] {
        target->pasteMarkdownAsRichText(format);
      };
    case Kind::insertCustomText:
      return [target, text = action.as<ShortcutAction::InsertCustomText>()->text] { target->insertCustomText(text); };
    case Kind::openPicker:
      return [target, id = action.as<ShortcutAction::OpenPicker>()->groupID] { target->openPicker(id); };
    case Kind::simulateKeyCombo: {
      const auto* combo = action.as<ShortcutAction::SimulateKeyCombo>();
      return [target, key = combo->keyCode, modifiers = combo->modifiers] { target->postKeyCombo(key, modifiers); };
    }
    case Kind::runAppleShortcut: {
      const auto* run = action.as<ShortcutAction::RunAppleShortcut>();
      return [target, name = run->name, capture = run->captureSelection] { target->runAppleShortcut(name, capture); };
    }
    case Kind::pastePlainText: return [target] { target->pastePlainText(); };
    case Kind::secondaryClipboardCopy: return [target] { target->secondaryClipboardCopy(); };
    case Kind::secondaryClipboardPaste: return [target] { target->secondaryClipboardPaste(); };
    case Kind::saveToNotebook: return [target] { target->saveSelectionToNotebook(false); };
    case Kind::saveToNotebookHighlighted: return [target] { target->saveSelectionToNotebook(true); };
    case Kind::openNotebook: return [target] { target->openWindow(notebookWindow); };
    case Kind::saveWithComment: return [target] { target->saveSelectionWithComment(); };
    case Kind::dictate: return [target] { target->openSettings(SettingsTab::dictation); };
  }
  return {};
}

}  // namespace

bool actsInFrontmostApplication(const ShortcutAction& action) {
  using Kind = ShortcutAction::Kind;
  switch (action.kind()) {
    case Kind::openNotebook:
    case Kind::dictate:
      return false;
    case Kind::runAppleShortcut:
      // Without the selection the shortcut runs on its own.
      return action.as<ShortcutAction::RunAppleShortcut>()->captureSelection;
    // A kind not named above counts as acting in the front application, so a new one that opens
    // one of this program's own windows has to be listed with openNotebook and dictate, or its
    // step takes the detour through the previous application.
    default:
      return true;
  }
}

void performShortcut(const Shortcut& shortcut, MenuActions& actions, Date now, const TimeZone& timeZone) {
  std::function<void()> step = shortcutStep(shortcut.action, actions, now, timeZone);
  // Tested before the choice below, so that an action with nothing to insert doesn't hide the
  // menu, and an empty function is not called, which would throw std::bad_function_call.
  if (!step) return;
  if (actsInFrontmostApplication(shortcut.action))
    actions.runInPreviousApp(std::move(step));
  else
    step();
}

bool performItemAction(const SectionItem& item, const std::vector<Shortcut>& shortcuts, MenuActions& actions,
                       Date now, const TimeZone& timeZone) {
  using Action = SectionItem::Action;
  const Action& action = item.action;
  MenuActions* target = &actions;
  switch (action.kind()) {
    case Action::Kind::insertText:
      actions.runInPreviousApp([target, text = action.as<Action::InsertText>()->text] {
        target->insertCustomText(text);
      });
      return false;
    case Action::Kind::insertPrompt:
      actions.runInPreviousApp([target, body = action.as<Action::InsertPrompt>()->body] {
        target->insertPrompt(body);
      });
      return false;
    case Action::Kind::openURL:
      actions.openURL(action.as<Action::OpenURL>()->address);
      return false;
    case Action::Kind::runShortcut: {
      const Uuid& id = action.as<Action::RunShortcut>()->shortcutID;
      // The row carries an id, not the shortcut. The search stops at the first match, so a
      // duplicate id would not run twice; without a match the loop ends and nothing is called.
      for (const Shortcut& shortcut : shortcuts)
        if (shortcut.id() == id) {
          performShortcut(shortcut, actions, now, timeZone);
          break;
        }
      return false;
    }
    case Action::Kind::runAppleShortcut:
      // Run directly with capture off: it needs no selection, hence no return to the previous
      // application.
      actions.runAppleShortcut(action.as<Action::RunAppleShortcut>()->name, false);
      return false;
    case Action::Kind::copyToClipboard:
      actions.copyToClipboard(action.as<Action::CopyToClipboard>()->text);
      return true;
    case Action::Kind::openMeeting:
      actions.openMeetingNote(action.as<Action::OpenMeeting>()->dedupKey);
      return false;
    case Action::Kind::requestCalendarAccess:
      actions.requestCalendarAccess();
      return false;
  }
  return false;
}

}  // namespace wf
