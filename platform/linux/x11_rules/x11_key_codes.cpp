#include "platform/linux/x11_rules/x11_key_codes.h"

#include <algorithm>
#include <array>

#include "platform/event_tap.h"
#include "platform/modifier_keys.h"

namespace wf {
namespace {

constexpr std::uint64_t fn = ModifierFlag::function;
constexpr std::uint64_t pad = ModifierFlag::numericPad;

struct Row {
  std::uint16_t mac;
  unsigned evdev;
  std::uint32_t keysym;
  std::uint64_t flags;
};

// macOS virtual key code, kernel evdev code, US keysym, flags macOS adds.
// The ISO section key and the grave accent follow the positions macOS
// gives them on ISO keyboards; macOS's Help key sits where PC keyboards
// have Insert, and its keypad Clear where they have Num Lock.
constexpr std::array keyRows = {
    Row{0, 30, 0x61, 0},          // A
    Row{1, 31, 0x73, 0},          // S
    Row{2, 32, 0x64, 0},          // D
    Row{3, 33, 0x66, 0},          // F
    Row{4, 35, 0x68, 0},          // H
    Row{5, 34, 0x67, 0},          // G
    Row{6, 44, 0x7A, 0},          // Z
    Row{7, 45, 0x78, 0},          // X
    Row{8, 46, 0x63, 0},          // C
    Row{9, 47, 0x76, 0},          // V
    Row{10, 86, 0x3C, 0},         // ISO section (less)
    Row{11, 48, 0x62, 0},         // B
    Row{12, 16, 0x71, 0},         // Q
    Row{13, 17, 0x77, 0},         // W
    Row{14, 18, 0x65, 0},         // E
    Row{15, 19, 0x72, 0},         // R
    Row{16, 21, 0x79, 0},         // Y
    Row{17, 20, 0x74, 0},         // T
    Row{18, 2, 0x31, 0},          // 1
    Row{19, 3, 0x32, 0},          // 2
    Row{20, 4, 0x33, 0},          // 3
    Row{21, 5, 0x34, 0},          // 4
    Row{22, 7, 0x36, 0},          // 6
    Row{23, 6, 0x35, 0},          // 5
    Row{24, 13, 0x3D, 0},         // =
    Row{25, 10, 0x39, 0},         // 9
    Row{26, 8, 0x37, 0},          // 7
    Row{27, 12, 0x2D, 0},         // -
    Row{28, 9, 0x38, 0},          // 8
    Row{29, 11, 0x30, 0},         // 0
    Row{30, 27, 0x5D, 0},         // ]
    Row{31, 24, 0x6F, 0},         // O
    Row{32, 22, 0x75, 0},         // U
    Row{33, 26, 0x5B, 0},         // [
    Row{34, 23, 0x69, 0},         // I
    Row{35, 25, 0x70, 0},         // P
    Row{36, 28, 0xFF0D, 0},       // Return
    Row{37, 38, 0x6C, 0},         // L
    Row{38, 36, 0x6A, 0},         // J
    Row{39, 40, 0x27, 0},         // '
    Row{40, 37, 0x6B, 0},         // K
    Row{41, 39, 0x3B, 0},         // ;
    Row{42, 43, 0x5C, 0},         // backslash
    Row{43, 51, 0x2C, 0},         // ,
    Row{44, 53, 0x2F, 0},         // /
    Row{45, 49, 0x6E, 0},         // N
    Row{46, 50, 0x6D, 0},         // M
    Row{47, 52, 0x2E, 0},         // .
    Row{48, 15, 0xFF09, 0},       // Tab
    Row{49, 57, 0x20, 0},         // Space
    Row{50, 41, 0x60, 0},         // `
    Row{51, 14, 0xFF08, 0},       // Delete (backspace)
    Row{53, 1, 0xFF1B, 0},        // Escape
    Row{54, 97, 0xFFE4, 0},       // right Command: right Control
    Row{55, 29, 0xFFE3, 0},       // Command: left Control
    Row{56, 42, 0xFFE1, 0},       // Shift
    Row{57, 58, 0xFFE5, 0},       // Caps Lock
    Row{58, 56, 0xFFE9, 0},       // Option: left Alt
    Row{59, 125, 0xFFEB, 0},      // Control: left Super
    Row{60, 54, 0xFFE2, 0},       // right Shift
    Row{61, 100, 0xFFEA, 0},      // right Option: right Alt
    Row{62, 126, 0xFFEC, 0},      // right Control: right Super
    Row{64, 187, 0xFFCE, fn},     // F17
    Row{65, 83, 0xFFAE, pad},     // keypad .
    Row{67, 55, 0xFFAA, pad},     // keypad *
    Row{69, 78, 0xFFAB, pad},     // keypad +
    Row{71, 69, 0xFF7F, pad},     // keypad Clear: Num Lock
    Row{72, 115, 0x1008FF13, 0},  // volume up
    Row{73, 114, 0x1008FF11, 0},  // volume down
    Row{74, 113, 0x1008FF12, 0},  // mute
    Row{75, 98, 0xFFAF, pad},     // keypad /
    Row{76, 96, 0xFF8D, pad},     // keypad Enter
    Row{78, 74, 0xFFAD, pad},     // keypad -
    Row{79, 188, 0xFFCF, fn},     // F18
    Row{80, 189, 0xFFD0, fn},     // F19
    Row{81, 117, 0xFFBD, pad},    // keypad =
    Row{82, 82, 0xFFB0, pad},     // keypad 0
    Row{83, 79, 0xFFB1, pad},     // keypad 1
    Row{84, 80, 0xFFB2, pad},     // keypad 2
    Row{85, 81, 0xFFB3, pad},     // keypad 3
    Row{86, 75, 0xFFB4, pad},     // keypad 4
    Row{87, 76, 0xFFB5, pad},     // keypad 5
    Row{88, 77, 0xFFB6, pad},     // keypad 6
    Row{89, 71, 0xFFB7, pad},     // keypad 7
    Row{90, 190, 0xFFD1, fn},     // F20
    Row{91, 72, 0xFFB8, pad},     // keypad 8
    Row{92, 73, 0xFFB9, pad},     // keypad 9
    Row{93, 124, 0xA5, 0},        // JIS yen
    Row{94, 89, 0x5F, 0},         // JIS underscore (ro)
    Row{95, 95, 0xFFAC, pad},     // JIS keypad comma
    Row{96, 63, 0xFFC2, fn},      // F5
    Row{97, 64, 0xFFC3, fn},      // F6
    Row{98, 65, 0xFFC4, fn},      // F7
    Row{99, 61, 0xFFC0, fn},      // F3
    Row{100, 66, 0xFFC5, fn},     // F8
    Row{101, 67, 0xFFC6, fn},     // F9
    Row{102, 94, 0xFF22, 0},      // JIS Eisu: Muhenkan
    Row{103, 87, 0xFFC8, fn},     // F11
    Row{104, 92, 0xFF23, 0},      // JIS Kana: Henkan
    Row{105, 183, 0xFFCA, fn},    // F13
    Row{106, 186, 0xFFCD, fn},    // F16
    Row{107, 184, 0xFFCB, fn},    // F14
    Row{109, 68, 0xFFC7, fn},     // F10
    Row{110, 127, 0xFF67, 0},     // context menu
    Row{111, 88, 0xFFC9, fn},     // F12
    Row{113, 185, 0xFFCC, fn},    // F15
    Row{114, 110, 0xFF63, fn},    // Help: Insert
    Row{115, 102, 0xFF50, fn},    // Home
    Row{116, 104, 0xFF55, fn},    // Page Up
    Row{117, 111, 0xFFFF, fn},    // forward delete
    Row{118, 62, 0xFFC1, fn},     // F4
    Row{119, 107, 0xFF57, fn},    // End
    Row{120, 60, 0xFFBF, fn},     // F2
    Row{121, 109, 0xFF56, fn},    // Page Down
    Row{122, 59, 0xFFBE, fn},     // F1
    Row{123, 105, 0xFF51, fn | pad},  // left arrow
    Row{124, 106, 0xFF53, fn | pad},  // right arrow
    Row{125, 108, 0xFF54, fn | pad},  // down arrow
    Row{126, 103, 0xFF52, fn | pad},  // up arrow
};

const Row* rowForMac(std::uint16_t mac) {
  auto it = std::find_if(keyRows.begin(), keyRows.end(), [mac](const Row& r) { return r.mac == mac; });
  return it == keyRows.end() ? nullptr : &*it;
}

// Which modifier key each keysym and mask is; the flag it sets comes from
// the one pairing in platform/modifier_keys.h.
struct ModifierKeysym {
  std::uint32_t keysym;
  ModifierKey key;
};

constexpr std::array modifierKeysyms = {
    ModifierKeysym{0xFFE3, ModifierKey::control},  // Control_L
    ModifierKeysym{0xFFE4, ModifierKey::control},  // Control_R
    ModifierKeysym{0xFFEB, ModifierKey::super},    // Super_L
    ModifierKeysym{0xFFEC, ModifierKey::super},    // Super_R
    ModifierKeysym{0xFFE9, ModifierKey::alt},      // Alt_L
    ModifierKeysym{0xFFEA, ModifierKey::alt},      // Alt_R
    ModifierKeysym{0xFFE7, ModifierKey::alt},      // Meta_L
    ModifierKeysym{0xFFE8, ModifierKey::alt},      // Meta_R
    ModifierKeysym{0xFFE1, ModifierKey::shift},    // Shift_L
    ModifierKeysym{0xFFE2, ModifierKey::shift},    // Shift_R
};

struct ModifierMask {
  ModifierKey key;
  unsigned mask;
  std::uint32_t keysymToHold;
};

// In the order the keys are pressed when typing.
constexpr std::array modifierMasks = {
    ModifierMask{ModifierKey::control, X11KeyCodes::controlMask, X11KeyCodes::keysymControlL},
    ModifierMask{ModifierKey::super, X11KeyCodes::mod4Mask, X11KeyCodes::keysymSuperL},
    ModifierMask{ModifierKey::alt, X11KeyCodes::mod1Mask, X11KeyCodes::keysymAltL},
    ModifierMask{ModifierKey::shift, X11KeyCodes::shiftMask, X11KeyCodes::keysymShiftL},
};

}  // namespace

std::optional<std::uint16_t> X11KeyCodes::macKeyCodeForX11Keycode(unsigned keycode) {
  if (keycode < evdevOffset) return std::nullopt;
  const unsigned evdev = keycode - evdevOffset;
  for (const auto& row : keyRows)
    if (row.evdev == evdev) return row.mac;
  return std::nullopt;
}

std::optional<unsigned> X11KeyCodes::x11KeycodeForMacKeyCode(std::uint16_t macKeyCode) {
  if (const Row* row = rowForMac(macKeyCode)) return row->evdev + evdevOffset;
  return std::nullopt;
}

std::optional<std::uint32_t> X11KeyCodes::keysymForMacKeyCode(std::uint16_t macKeyCode) {
  if (const Row* row = rowForMac(macKeyCode)) return row->keysym;
  return std::nullopt;
}

std::uint64_t X11KeyCodes::intrinsicFlagsForMacKeyCode(std::uint16_t macKeyCode) {
  const Row* row = rowForMac(macKeyCode);
  return row ? row->flags : 0;
}

std::uint64_t X11KeyCodes::flagsForX11State(unsigned state) {
  std::uint64_t flags = (state & lockMask) ? ModifierFlag::capsLock : 0;
  for (const ModifierMask& modifier : modifierMasks)
    if (state & modifier.mask) flags |= flagOfModifierKey(modifier.key);
  return flags;
}

std::uint64_t X11KeyCodes::flagForModifierKeysym(std::uint32_t keysym) {
  for (const ModifierKeysym& modifier : modifierKeysyms)
    if (modifier.keysym == keysym) return flagOfModifierKey(modifier.key);
  return 0;
}

std::vector<std::uint32_t> X11KeyCodes::modifierKeysymsForFlags(std::uint64_t flags) {
  std::vector<std::uint32_t> keysyms;
  for (const ModifierMask& modifier : modifierMasks)
    if (flags & flagOfModifierKey(modifier.key)) keysyms.push_back(modifier.keysymToHold);
  return keysyms;
}

}  // namespace wf
