#pragma once
// Typing into whichever application is in front: Command-key presses posted
// into the login session, text inserted by way of the clipboard and a
// synthetic Command-V (the user's clipboard is put back afterwards), key
// combinations for the "simulate key combo" shortcuts, and opening the
// settings page where the user grants the permission all of this needs.
//
// Command keys are posted past our own event tap, so the key interceptor
// never sees them; key combinations are posted before it and pass through
// it like typed keys (marked as ours, so it lets them by).
//
// Nothing here reports a failure: an event the system cannot make is not
// posted. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paste_sessions.h"
#include "platform/key_synthesis.h"
#include "platform/main_queue.h"
#include "platform/pasteboard.h"
#include "platform/workspace.h"

namespace wf {

class Keystrokes {
 public:
  struct Services {
    KeySynthesizer& keys;
    Pasteboard& pasteboard;
    MainQueue& mainQueue;
    Workspace& workspace;
  };

  // Virtual key codes of the Command keys we post.
  static constexpr std::uint16_t keyC = 8;
  static constexpr std::uint16_t keyV = 9;
  static constexpr std::uint16_t keyL = 37;
  // The system settings page with the Accessibility list (the older form
  // of the address, which names the security pane and its anchor).
  static constexpr std::string_view accessibilitySettingsAddress =
      "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

  explicit Keystrokes(Services services);
  ~Keystrokes();
  Keystrokes(const Keystrokes&) = delete;
  Keystrokes& operator=(const Keystrokes&) = delete;

  // Command + the key, down then up, with exactly the Command flag whatever
  // modifiers the user holds, past the event tap. Down and up are each
  // posted only when the system could make them. `reads` are those of the
  // action posting the key, for a keystroke that reads a pasteboard itself
  // (SyntheticKeyEvent::reads).
  void postCommandKey(std::uint16_t keyCode, const PasteboardReads& reads = {});
  void copy(const PasteboardReads& reads) { postCommandKey(keyC, reads); }
  void paste(const PasteboardReads& reads) { postCommandKey(keyV, reads); }
  void focusAddressBar() { postCommandKey(keyL); }

  // Puts the text on the clipboard and pastes it at once, in a paste
  // session (PasteSessions): once the paste is taken, everything the
  // clipboard held before comes back (every item with every readable
  // type), unless something else was copied meanwhile: then that stays.
  // An empty clipboard is not put back (the text stays on it). Returns at
  // once.
  void insertText(std::string_view text);

  // Replaces the clipboard's contents by the plain string of the first
  // item and pastes it; nothing at all when there is no plain string (or it
  // was not read in time). The clipboard keeps the plain text afterwards.
  void pasteAsPlainText();

  // The key with exactly `modifiers` (AppKit bits; 0 is the bare key), down
  // then up, before the event tap; nothing unless both events could be
  // made.
  void postKeyCombo(std::uint16_t keyCode, std::uint64_t modifiers);

  void openAccessibilitySettings();

 private:
  Services services_;
  PasteSessions pasteSessions_;
};

}  // namespace wf
