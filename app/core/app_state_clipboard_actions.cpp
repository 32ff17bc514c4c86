// The second clipboard: a copy of the selection kept in memory beside the
// system clipboard, and pasting it back.
#include "app/core/app_state.h"

namespace wf {

void AppState::secondaryClipboardCopy() {
  Pasteboard& pasteboard = services_.pasteboard;
  std::optional<std::string> remembered = pasteboard.string();
  const std::int64_t countBeforeCopy = pasteboard.changeCount();
  keystrokes_.copy();
  services_.mainQueue.asyncAfter(
      secondaryCopyWait, weakly([remembered = std::move(remembered), countBeforeCopy](AppState& state) {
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
        state.secondaryClipboard_ = pasteboard.string();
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
