/*
 * Passes the key interceptor's calls straight on to the controller, in the same turn and without
 * queueing. Any deferral, such as the notebook opening on a later turn, happens inside the
 * controller's own methods. The controller is held by plain reference, so this object must not be
 * used after it is gone.
 */
#include "app/core/app_state_key_actions.h"

#include "app/core/app_state.h"

namespace wf {

// The pointer leads into the controller's own shortcut list, so it should not be kept across a
// change to that list.
const Shortcut* AppStateKeyActions::shortcutForKey(std::uint16_t keyCode) const {
  return state_.shortcutForKey(keyCode);
}
PushToTalkController& AppStateKeyActions::dictation() { return state_.dictation(); }
// Only records the flag. Starting the interceptor is left to the controller's launch and re-check
// steps.
void AppStateKeyActions::setHasAccessibility(bool trusted) { state_.hasAccessibility.set(trusted); }
void AppStateKeyActions::setVetchKeyDown(bool down) { state_.isVetchKeyDown.set(down); }
void AppStateKeyActions::toggleMenuPanel() { state_.toggleMenuPanel(); }
void AppStateKeyActions::pasteMarkdownAsRichText(std::string_view target) { state_.pasteMarkdownAsRichText(target); }
void AppStateKeyActions::insertCustomText(std::string_view text) { state_.insertCustomText(text); }
void AppStateKeyActions::openPicker(const Uuid& groupID) { state_.openPicker(groupID); }
void AppStateKeyActions::runAppleShortcut(std::string_view name, bool captureSelection) {
  state_.runAppleShortcut(name, captureSelection);
}
void AppStateKeyActions::secondaryClipboardCopy() { state_.secondaryClipboardCopy(); }
void AppStateKeyActions::secondaryClipboardPaste() { state_.secondaryClipboardPaste(); }
void AppStateKeyActions::saveSelectionToNotebook(bool highlighted) { state_.saveSelectionToNotebook(highlighted); }
void AppStateKeyActions::openNotebook() { state_.openNotebook(); }
void AppStateKeyActions::saveSelectionWithComment() { state_.saveSelectionWithComment(); }

}  // namespace wf
