// The text shortcuts that need the controller: the shortcut of a key,
// personal snippets and the clipboard's Markdown pasted as rich text.
#include "app/core/app_state.h"
#include "app/keys/rich_paste.h"
#include "app/keys/shortcut_for_key.h"

namespace wf {

const Shortcut* AppState::shortcutForKey(std::uint16_t keyCode) const { return wf::shortcutForKey(*shortcuts, keyCode); }

void AppState::insertCustomText(std::string_view text) {
  if (text.empty()) {
    markFailure();
    showFeedback(CaretFeedback::error("Nothing to insert"));
    return;
  }
  markWorkStart();
  keystrokes_.insertText(text);
  markWorkEnd();
}

void AppState::pasteMarkdownAsRichText(std::string_view target) {
  markWorkStart();
  PasteboardReads reads;
  const bool pasted = convertClipboardMarkdownAndPaste(target, services_.pasteboard, reads,
                                                       [this, reads] { keystrokes_.paste(reads); });
  markWorkEnd();
  // An empty clipboard pastes nothing, and saying "Pasted" then would be
  // wrong.
  if (pasted) showFeedback(CaretFeedback::pasted(std::string(formatDisplayName(target))));
}

}  // namespace wf
