#pragma once
// Synthetic keys on X11, typed through XTest (X11Keyboard gives the grab up
// around them, and recognises them when they come back, so they carry the
// synthetic marker and pass the interceptor).
//
// Modifiers the person holds are lifted first and put back afterwards, so
// a held Shift does not turn Control-V into Control-Shift-V; the event's
// flags are typed as the modifier keys of X11KeyCodes' mapping (Command is
// Control, Control is Super, Option is Alt).
//
// The copy and paste keystrokes (Command-C and Command-V posted past the
// tap, as Keystrokes does) are typed as the focused window's class wants
// them (ClipboardKeystrokes): Control-Shift-C/V in terminal emulators, and
// for xterm the primary selection. A paste through the primary selection
// is a paste session of its own (PasteSessions): what the user had
// selected comes back once the terminal has read our text, by the rule
// the clipboard's sessions follow. The selection's reads are those of the
// action that posted the keystroke (SyntheticKeyEvent::reads). Key
// combinations posted at the HID location are typed as they are.
//
// Main thread only.
#include <optional>

#include "platform/key_synthesis.h"
#include "platform/linux/x11_rules/clipboard_keystrokes.h"
#include "platform/linux/x11_keyboard.h"
#include "platform/linux/x11_windows.h"
#include "platform/main_queue.h"
#include "platform/paste_sessions.h"
#include "platform/pasteboard.h"

namespace wf {

class X11KeySynthesizer : public KeySynthesizer {
 public:
  struct Services {
    X11Keyboard* keyboard;  // null without an X11 display: nothing can be made
    X11Windows* windows;
    Pasteboard& pasteboard;
    Pasteboard& primarySelection;
    MainQueue& mainQueue;
  };

  static constexpr std::string_view unreadablePrimarySelectionLine =
      "The primary selection's earlier contents could not be read, so the pasted text stays in it";

  explicit X11KeySynthesizer(Services services)
      : services_(services),
        primarySessions_(services.primarySelection, services.mainQueue, unreadablePrimarySelectionLine) {}

  std::optional<SyntheticKeyEvent> makeKeyEvent(KeyEventSourceState source, std::uint16_t keyCode,
                                                bool keyDown) override;
  void post(const SyntheticKeyEvent& event, KeyPostLocation location) override;

 private:
  void typeKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags);
  ClipboardKeystrokes::Choice choiceFor(ClipboardKeystrokes::Operation operation, bool keyDown);

  void pasteThroughPrimarySelection(const ClipboardKeystrokes::Choice& choice, const PasteboardReads& reads);

  Services services_;
  // The choice made at a copy's or paste's key-down, for its key-up.
  std::optional<ClipboardKeystrokes::Choice> pending_;
  PasteSessions primarySessions_;
};

}  // namespace wf
