#pragma once
// The one translation between X11 keys and the key codes and modifier bits
// that shortcuts store (macOS virtual key codes, AppKit flags).
//
// Key codes name a position on the keyboard, whatever the layout, so an X
// key code translates by position: X servers number keys as the kernel's
// evdev codes plus 8 (Qt's QKeyEvent::nativeScanCode() on X11 is that X
// key code, so the settings recorders translate with the same table). Keys
// we type go the other way by meaning first: the key code of the active
// layout that produces the key's keysym (so Control-V on a Dvorak layout is
// the key that types "v"), and only when no key does, by position.
//
// Modifiers, both ways, pair keys and flags as platform/modifier_keys.h
// says (Control sets command, Super control, Alt option, Shift shift), the
// table combinations are shown by. Function has no key: it is set on
// incoming function, arrow and navigation keys as macOS does, and ignored
// when typing.
//
// No X11 header: keysyms and modifier masks are the protocol's numbers.
#include <cstdint>
#include <optional>
#include <vector>

namespace wf {

struct X11KeyCodes {
  // X's evdev key codes are the kernel's plus this.
  static constexpr unsigned evdevOffset = 8;

  // Keysyms used by name elsewhere.
  static constexpr std::uint32_t keysymF18 = 0xFFCF;
  static constexpr std::uint32_t keysymCapsLock = 0xFFE5;
  static constexpr std::uint32_t keysymInsert = 0xFF63;
  static constexpr std::uint32_t keysymShiftL = 0xFFE1;
  static constexpr std::uint32_t keysymControlL = 0xFFE3;
  static constexpr std::uint32_t keysymAltL = 0xFFE9;
  static constexpr std::uint32_t keysymSuperL = 0xFFEB;

  // X modifier mask bits (the state field of key events).
  static constexpr unsigned shiftMask = 1u << 0;
  static constexpr unsigned lockMask = 1u << 1;
  static constexpr unsigned controlMask = 1u << 2;
  static constexpr unsigned mod1Mask = 1u << 3;  // Alt
  static constexpr unsigned mod4Mask = 1u << 6;  // Super

  // The stored key code of the key at X key code `keycode`; absent for a
  // key the table does not know.
  static std::optional<std::uint16_t> macKeyCodeForX11Keycode(unsigned keycode);
  // The X key code at the position of stored key code `macKeyCode`.
  static std::optional<unsigned> x11KeycodeForMacKeyCode(std::uint16_t macKeyCode);
  // The keysym the key produces on a US layout, without modifiers.
  static std::optional<std::uint32_t> keysymForMacKeyCode(std::uint16_t macKeyCode);
  // The flags macOS sets on events of this key by itself (function,
  // numeric pad); 0 for other keys.
  static std::uint64_t intrinsicFlagsForMacKeyCode(std::uint16_t macKeyCode);

  // The modifier flags of an X modifier state (Shift, Lock, Control, Alt,
  // Super as above; other bits are dropped).
  static std::uint64_t flagsForX11State(unsigned state);
  // The modifier flag a modifier keysym stands for (Shift_L gives shift,
  // Control_R gives command, ...); 0 for every other keysym.
  static std::uint64_t flagForModifierKeysym(std::uint32_t keysym);
  // The modifier keys to hold for `flags`, as keysyms, in the order they
  // are pressed: Control, Super, Alt, Shift. Caps Lock, function and
  // numeric-pad flags have no key and are dropped.
  static std::vector<std::uint32_t> modifierKeysymsForFlags(std::uint64_t flags);
};

}  // namespace wf
