#pragma once
// How the copy and paste keystrokes (Command-C and Command-V in stored
// terms) are typed into the focused window, chosen by its window class:
// Control-C / Control-V for ordinary applications, Control-Shift-C / -V
// for terminal emulators (Control-C is never typed into a terminal: it
// interrupts the running program), and for xterm and its kin, whose
// Control-Shift keys send control characters too, the primary selection:
// a copy reads what is selected with no keystroke, a paste puts the text
// in the primary selection and types Shift-Insert.
#include <cstdint>
#include <optional>
#include <string_view>

namespace wf {

struct ClipboardKeystrokes {
  enum class Operation { copy, paste };

  struct Keystroke {
    std::uint16_t keyCode;  // stored key code
    std::uint64_t flags;    // stored modifier flags
    friend bool operator==(const Keystroke&, const Keystroke&) = default;
  };

  struct Choice {
    // Copy: the primary selection's text becomes the clipboard's. Paste:
    // the clipboard's text becomes the primary selection's, before the
    // keystroke.
    bool throughPrimarySelection = false;
    std::optional<Keystroke> keystroke;
    friend bool operator==(const Choice&, const Choice&) = default;
  };

  static Choice forWindowClass(Operation operation, std::string_view windowClass);
};

}  // namespace wf
