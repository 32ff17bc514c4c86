#include "app/notebook/comment_popup.h"

#include "platform/base/text.h"

namespace wf {

std::string CommentPopup::excerpt() const { return excerpt(options_.capturedText); }

std::string CommentPopup::excerpt(std::string_view text) {
  std::string_view prefix = graphemePrefix(text, excerptLength);
  if (prefix.size() == text.size()) return std::string(text);
  return std::string(prefix) + "…";
}

std::optional<std::string> CommentPopup::comment(std::string_view fieldText) {
  std::string_view trimmed = trimSpacesAndTabs(fieldText);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

void CommentPopup::save(std::string_view fieldText, bool open) {
  auto stored = options_.notebookStore.addEntry(options_.capturedText, comment(fieldText), false, options_.source);
  // The callbacks may replace or destroy this popup, so they run on copies.
  if (!stored) {
    if (auto onSaveFailed = options_.onSaveFailed) onSaveFailed(stored.error());
    return;
  }
  if (auto onSave = options_.onSave) onSave(open);
}

void CommentPopup::cancel() {
  if (auto onCancel = options_.onCancel) onCancel();
}

}  // namespace wf
