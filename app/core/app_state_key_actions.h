#pragma once
// The controller as the key interceptor sees it. The controller owns the one
// instance and hands the interceptor a weak reference, which expires with
// the controller, so steps the interceptor queued find nothing to act on.
#include "app/keys/vetch_key_actions.h"

namespace wf {

class AppState;

class AppStateKeyActions final : public VetchKeyActions {
 public:
  explicit AppStateKeyActions(AppState& state) : state_(state) {}

  const Shortcut* shortcutForKey(std::uint16_t keyCode) const override;
  PushToTalkController& dictation() override;
  void setHasAccessibility(bool trusted) override;
  void setVetchKeyDown(bool down) override;
  void toggleMenuPanel() override;
  void pasteMarkdownAsRichText(std::string_view target) override;
  void insertCustomText(std::string_view text) override;
  void openPicker(const Uuid& groupID) override;
  void runAppleShortcut(std::string_view name, bool captureSelection) override;
  void secondaryClipboardCopy() override;
  void secondaryClipboardPaste() override;
  void saveSelectionToNotebook(bool highlighted) override;
  void openNotebook() override;
  void saveSelectionWithComment() override;

 private:
  AppState& state_;
};

}  // namespace wf
