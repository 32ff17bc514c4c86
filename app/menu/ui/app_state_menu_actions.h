#pragma once
// The menu's requests carried out by the application: AppState's
// operations, its keystrokes, the clipboard and the workspace. Made once by
// the composition root and kept for the process, since steps handed to
// runInPreviousApp may run after the menu window is gone.
#include "app/core/app_state.h"
#include "app/menu/menu_actions.h"
#include "platform/pasteboard.h"
#include "platform/workspace.h"

namespace wf {

class AppStateMenuActions final : public MenuActions {
 public:
  AppStateMenuActions(AppState& state, Pasteboard& pasteboard, Workspace& workspace)
      : state_(state), pasteboard_(pasteboard), workspace_(workspace) {}

  void insertCustomText(std::string_view text) override { state_.insertCustomText(text); }
  void insertPrompt(std::string_view body) override { state_.insertPrompt(std::string(body)); }
  void runInPreviousApp(std::function<void()> action) override { state_.runInPreviousApp(std::move(action)); }
  void openPicker(const Uuid& groupID) override { state_.openPicker(groupID); }
  void runAppleShortcut(std::string_view name, bool captureSelection) override {
    state_.runAppleShortcut(name, captureSelection);
  }
  void pasteMarkdownAsRichText(std::string_view target) override { state_.pasteMarkdownAsRichText(target); }
  void secondaryClipboardCopy() override { state_.secondaryClipboardCopy(); }
  void secondaryClipboardPaste() override { state_.secondaryClipboardPaste(); }
  void saveSelectionToNotebook(bool highlighted) override { state_.saveSelectionToNotebook(highlighted); }
  void saveSelectionWithComment() override { state_.saveSelectionWithComment(); }
  void openMeetingNote(std::string_view dedupKey) override { state_.openMeetingNote(dedupKey); }
  void requestCalendarAccess() override { state_.meetingsStore().requestAccess(); }
  void insertText(std::string_view text) override { state_.keystrokes().insertText(text); }
  void pastePlainText() override { state_.keystrokes().pasteAsPlainText(); }
  void postKeyCombo(std::uint16_t keyCode, std::uint64_t modifiers) override {
    state_.keystrokes().postKeyCombo(keyCode, modifiers);
  }
  void copyToClipboard(std::string_view text) override {
    pasteboard_.clearContents();
    pasteboard_.setString(text);
  }
  void openURL(std::string_view address) override { workspace_.openURL(address); }
  void openWindow(std::string_view identifier) override;
  void openSettings(SettingsTab tab) override;

 private:
  AppState& state_;
  Pasteboard& pasteboard_;
  Workspace& workspace_;
};

}  // namespace wf
