#pragma once
// The one table between the keys of a PC keyboard and the key codes that
// shortcuts store (macOS virtual key codes). Key codes name a position on
// the keyboard, whatever the layout, so a key translates by position: the
// kernel's evdev code of the key, which X servers number plus 8 (and which
// Qt's QKeyEvent::nativeScanCode() gives on X11).
//
// Every keyboard backend and the settings window's key recorders translate
// through this table, so a key recorded in the settings is the key the
// keyboard backend later sees.
#include <cstdint>
#include <optional>
#include <span>

namespace wf {

struct KeyPosition {
  // The stored key code (macOS virtual key code).
  std::uint16_t macKeyCode;
  // The kernel's evdev code of the key at that position.
  unsigned evdevCode;
  // The keysym the key produces on a US layout, without modifiers.
  std::uint32_t keysym;
  // macOS marks events of these keys with its function flag and its
  // numeric-pad flag by itself.
  bool isFunctionKey;
  bool isNumericPad;
};

// X's key codes are the kernel's evdev codes plus this.
inline constexpr unsigned x11KeycodeOffset = 8;

// Every known key, one row each, in stored key code order.
std::span<const KeyPosition> keyPositions();

// The row of a stored key code; null when the table has none.
const KeyPosition* keyPositionForMacKeyCode(std::uint16_t macKeyCode);

// The stored key code of the key at X key code `keycode` (evdev + 8);
// absent for a key the table does not know.
std::optional<std::uint16_t> macKeyCodeForX11Keycode(unsigned keycode);

}  // namespace wf
