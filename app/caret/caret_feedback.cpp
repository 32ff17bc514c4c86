#include "app/caret/caret_feedback.h"

#include "platform/base/text.h"

namespace wf {

CaretFeedback::CaretFeedback(Kind kind, std::string_view text) : kind_(kind), text_(collapsibleLineText(text)) {}

CaretFeedbackMessage caretFeedbackMessage(const CaretFeedback& feedback) {
  const std::string& t = feedback.text();
  switch (feedback.kind()) {
    case CaretFeedback::Kind::saved:
      return {std::string(caretSavedFace), shortenFeedbackText("Saved: " + t)};
    case CaretFeedback::Kind::highlighted:
      return {std::string(caretSavedFace), shortenFeedbackText("Highlighted: " + t)};
    case CaretFeedback::Kind::copied:
      return {std::string(caretHappyFace), shortenFeedbackText("Copied: " + t)};
    case CaretFeedback::Kind::pasted:
      return {std::string(caretHappyFace), shortenFeedbackText("Pasted for " + t)};
    case CaretFeedback::Kind::error:
      return {std::string(caretFailureFace), shortenFeedbackText(t)};
    case CaretFeedback::Kind::savedWithComment:
      return {std::string(caretSavedFace), "Saved with comment"};
    case CaretFeedback::Kind::copiedForNotion:
      return {std::string(caretHappyFace), "Copied for Notion: paste into a new page"};
  }
  return {std::string(caretHappyFace), shortenFeedbackText(t)};
}

std::string shortenFeedbackText(std::string_view text) {
  // The "…" that stands for the rest of a longer text is no white space:
  // such a message ends in "…" whether or not it needs cutting.
  std::string collapsed = collapseWhiteSpace(collapsibleLineText(text));
  if (graphemeCount(collapsed) <= caretFeedbackTextLimit) return collapsed;
  std::string shortened(graphemePrefix(collapsed, caretFeedbackTextLimit - 1));
  shortened += "\u2026";
  return shortened;
}

}  // namespace wf
