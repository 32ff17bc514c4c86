// The second clipboard: a copy of the selection kept in memory beside the
// system clipboard, and pasting it back. A copy's reads of the clipboard
// (before the copy and after it) are one action's: a selection not read
// within PasteboardReads::limit is "Nothing selected", and what was not
// read before is not put back.
#include "app/core/app_state.h"

namespace wf {

void AppState::secondaryClipboardCopy() {
  Pasteboard& pasteboard = services_.pasteboard;
  PasteboardReads reads;
  std::optional<std::string> remembered = pasteboard.string(reads);
  const std::int64_t countBeforeCopy = pasteboard.changeCount();
  keystrokes_.copy(reads);
  services_.mainQueue.asyncAfter(
      secondaryCopyWait, weakly([remembered = std::move(remembered), countBeforeCopy, reads](AppState& state) {
        Pasteboard& pasteboard = state.services_.pasteboard;
        // An unmoved change count means the copy put nothing on the
        // clipboard: nothing was selected, whatever text the clipboard
        // still holds. The second clipboard keeps what it had, and there
        // is nothing to put back.
        if (pasteboard.changeCount() == countBeforeCopy) {
          state.markFailure();
          state.showFeedback(CaretFeedback::error("Nothing selected"));
          return;
        }
        state.secondaryClipboard_ = pasteboard.string(reads);
        if (state.secondaryClipboard_) {
          state.showFeedback(CaretFeedback::copied(*state.secondaryClipboard_));
        } else {
          state.markFailure();
          state.showFeedback(CaretFeedback::error("Nothing selected"));
        }
        if (remembered) {
          pasteboard.clearContents();
          pasteboard.setString(*remembered);
        }
      }));
}

void AppState::secondaryClipboardPaste() {
  if (!secondaryClipboard_) {
    markFailure();
    showFeedback(CaretFeedback::error("Secondary clipboard empty"));
    return;
  }
  keystrokes_.insertText(*secondaryClipboard_);
}

}  // namespace wf
