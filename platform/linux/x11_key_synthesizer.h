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
// for xterm the primary selection. Key combinations posted at the HID
// location are typed as they are.
//
// Main thread only.
#include <optional>

#include "platform/key_synthesis.h"
#include "platform/linux/x11_rules/clipboard_keystrokes.h"
#include "platform/linux/primary_selection.h"
#include "platform/linux/x11_keyboard.h"
#include "platform/linux/x11_windows.h"
#include "platform/pasteboard.h"

namespace wf {

class X11KeySynthesizer : public KeySynthesizer {
 public:
  struct Services {
    X11Keyboard* keyboard;  // null without an X11 display: nothing can be made
    X11Windows* windows;
    Pasteboard& pasteboard;
    PrimarySelection& selection;
  };

  explicit X11KeySynthesizer(Services services) : services_(services) {}

  std::optional<SyntheticKeyEvent> makeKeyEvent(KeyEventSourceState source, std::uint16_t keyCode,
                                                bool keyDown) override;
  void post(const SyntheticKeyEvent& event, KeyPostLocation location) override;

 private:
  void typeKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags);
  ClipboardKeystrokes::Choice choiceFor(ClipboardKeystrokes::Operation operation, bool keyDown);

  Services services_;
  // The choice made at a copy's or paste's key-down, for its key-up.
  std::optional<ClipboardKeystrokes::Choice> pending_;
};

}  // namespace wf
