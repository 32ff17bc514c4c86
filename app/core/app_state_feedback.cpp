// How every action reports: Caret's three marks (work start, work end,
// failure) and the short message beside Caret.
#include "app/core/app_state.h"

namespace wf {

void AppState::markWorkStart() { caret_.beginWork(); }

void AppState::markWorkEnd() { caret_.endWork(); }

void AppState::markFailure() { caret_.reportFailure(); }

void AppState::showFeedback(const CaretFeedback& feedback) {
  if (!*showsCaretMessages) return;
  CaretFeedbackMessage message = caretFeedbackMessage(feedback);
  feedbackPanel_->show(message.face, message.text, Theme{caretColours()}, preferredColourScheme(*appearance));
}

}  // namespace wf
