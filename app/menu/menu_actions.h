#pragma once
// What the menu's rows and buttons ask of the rest of the application: the
// controller's operations, the keystroke and clipboard helpers, the
// workspace and the windows. The Qt side implements it over AppState; the
// rules that choose among these calls (menu_item_action.h) are tested
// against a recording fake.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/settings/settings_tab.h"
#include "platform/base/uuid.h"

namespace wf {

class MenuActions {
 public:
  virtual ~MenuActions() = default;

  // ---- The controller's operations ----
  virtual void insertCustomText(std::string_view text) = 0;
  virtual void insertPrompt(std::string_view body) = 0;
  // Hides the menu, gives the application that was in front before it the
  // keyboard back, and runs `action` once that application is in front
  // again (dropped when it does not come forward).
  virtual void runInPreviousApp(std::function<void()> action) = 0;
  virtual void openPicker(const Uuid& groupID) = 0;
  virtual void runAppleShortcut(std::string_view name, bool captureSelection) = 0;
  virtual void pasteMarkdownAsRichText(std::string_view target) = 0;
  virtual void secondaryClipboardCopy() = 0;
  virtual void secondaryClipboardPaste() = 0;
  virtual void saveSelectionToNotebook(bool highlighted) = 0;
  virtual void saveSelectionWithComment() = 0;
  virtual void openMeetingNote(std::string_view dedupKey) = 0;
  // The meetings store asks for calendar access.
  virtual void requestCalendarAccess() = 0;

  // ---- Keystrokes, clipboard, workspace ----
  // Types the text through the clipboard and a paste, putting the
  // clipboard back afterwards.
  virtual void insertText(std::string_view text) = 0;
  // The clipboard's plain string written back as plain text and pasted;
  // nothing without one.
  virtual void pastePlainText() = 0;
  virtual void postKeyCombo(std::uint16_t keyCode, std::uint64_t modifiers) = 0;
  // Clears the clipboard and puts the text on it as a plain string.
  virtual void copyToClipboard(std::string_view text) = 0;
  virtual void openURL(std::string_view address) = 0;

  // ---- Windows ----
  // Brings a window forward by identifier ("notebook"), then this
  // application.
  virtual void openWindow(std::string_view identifier) = 0;
  // Selects the settings section; opens the settings window when windows
  // can be opened; brings this application forward either way.
  virtual void openSettings(SettingsTab tab) = 0;
};

}  // namespace wf
