#include "platform/base/key_positions.h"

#include <algorithm>
#include <array>

namespace wf {
namespace {

// macOS virtual key code, kernel evdev code, US keysym, function key,
// numeric pad. The ISO section key and the grave accent follow the
// positions macOS gives them on ISO keyboards; macOS's Help key sits where
// PC keyboards have Insert, and its keypad Clear where they have Num Lock.
// Modifier keys sit where the keyboard backend maps them: Command on
// Control, Control on Super, Option on Alt.
constexpr std::array<KeyPosition, 119> rows = {{
    {0, 30, 0x61, false, false},  // A
    {1, 31, 0x73, false, false},  // S
    {2, 32, 0x64, false, false},  // D
    {3, 33, 0x66, false, false},  // F
    {4, 35, 0x68, false, false},  // H
    {5, 34, 0x67, false, false},  // G
    {6, 44, 0x7A, false, false},  // Z
    {7, 45, 0x78, false, false},  // X
    {8, 46, 0x63, false, false},  // C
    {9, 47, 0x76, false, false},  // V
    {10, 86, 0x3C, false, false},  // ISO section (less)
    {11, 48, 0x62, false, false},  // B
    {12, 16, 0x71, false, false},  // Q
    {13, 17, 0x77, false, false},  // W
    {14, 18, 0x65, false, false},  // E
    {15, 19, 0x72, false, false},  // R
    {16, 21, 0x79, false, false},  // Y
    {17, 20, 0x74, false, false},  // T
    {18, 2, 0x31, false, false},  // 1
    {19, 3, 0x32, false, false},  // 2
    {20, 4, 0x33, false, false},  // 3
    {21, 5, 0x34, false, false},  // 4
    {22, 7, 0x36, false, false},  // 6
    {23, 6, 0x35, false, false},  // 5
    {24, 13, 0x3D, false, false},  // =
    {25, 10, 0x39, false, false},  // 9
    {26, 8, 0x37, false, false},  // 7
    {27, 12, 0x2D, false, false},  // -
    {28, 9, 0x38, false, false},  // 8
    {29, 11, 0x30, false, false},  // 0
    {30, 27, 0x5D, false, false},  // ]
    {31, 24, 0x6F, false, false},  // O
    {32, 22, 0x75, false, false},  // U
    {33, 26, 0x5B, false, false},  // [
    {34, 23, 0x69, false, false},  // I
    {35, 25, 0x70, false, false},  // P
    {36, 28, 0xFF0D, false, false},  // Return
    {37, 38, 0x6C, false, false},  // L
    {38, 36, 0x6A, false, false},  // J
    {39, 40, 0x27, false, false},  // '
    {40, 37, 0x6B, false, false},  // K
    {41, 39, 0x3B, false, false},  // ;
    {42, 43, 0x5C, false, false},  // backslash
    {43, 51, 0x2C, false, false},  // ,
    {44, 53, 0x2F, false, false},  // /
    {45, 49, 0x6E, false, false},  // N
    {46, 50, 0x6D, false, false},  // M
    {47, 52, 0x2E, false, false},  // .
    {48, 15, 0xFF09, false, false},  // Tab
    {49, 57, 0x20, false, false},  // Space
    {50, 41, 0x60, false, false},  // `
    {51, 14, 0xFF08, false, false},  // Delete (backspace)
    {53, 1, 0xFF1B, false, false},  // Escape
    {54, 97, 0xFFE4, false, false},  // right Command: right Control
    {55, 29, 0xFFE3, false, false},  // Command: left Control
    {56, 42, 0xFFE1, false, false},  // Shift
    {57, 58, 0xFFE5, false, false},  // Caps Lock
    {58, 56, 0xFFE9, false, false},  // Option: left Alt
    {59, 125, 0xFFEB, false, false},  // Control: left Super
    {60, 54, 0xFFE2, false, false},  // right Shift
    {61, 100, 0xFFEA, false, false},  // right Option: right Alt
    {62, 126, 0xFFEC, false, false},  // right Control: right Super
    {64, 187, 0xFFCE, true, false},  // F17
    {65, 83, 0xFFAE, false, true},  // keypad .
    {67, 55, 0xFFAA, false, true},  // keypad *
    {69, 78, 0xFFAB, false, true},  // keypad +
    {71, 69, 0xFF7F, false, true},  // keypad Clear: Num Lock
    {72, 115, 0x1008FF13, false, false},  // volume up
    {73, 114, 0x1008FF11, false, false},  // volume down
    {74, 113, 0x1008FF12, false, false},  // mute
    {75, 98, 0xFFAF, false, true},  // keypad /
    {76, 96, 0xFF8D, false, true},  // keypad Enter
    {78, 74, 0xFFAD, false, true},  // keypad -
    {79, 188, 0xFFCF, true, false},  // F18
    {80, 189, 0xFFD0, true, false},  // F19
    {81, 117, 0xFFBD, false, true},  // keypad =
    {82, 82, 0xFFB0, false, true},  // keypad 0
    {83, 79, 0xFFB1, false, true},  // keypad 1
    {84, 80, 0xFFB2, false, true},  // keypad 2
    {85, 81, 0xFFB3, false, true},  // keypad 3
    {86, 75, 0xFFB4, false, true},  // keypad 4
    {87, 76, 0xFFB5, false, true},  // keypad 5
    {88, 77, 0xFFB6, false, true},  // keypad 6
    {89, 71, 0xFFB7, false, true},  // keypad 7
    {90, 190, 0xFFD1, true, false},  // F20
    {91, 72, 0xFFB8, false, true},  // keypad 8
    {92, 73, 0xFFB9, false, true},  // keypad 9
    {93, 124, 0xA5, false, false},  // JIS yen
    {94, 89, 0x5F, false, false},  // JIS underscore (ro)
    {95, 95, 0xFFAC, false, true},  // JIS keypad comma
    {96, 63, 0xFFC2, true, false},  // F5
    {97, 64, 0xFFC3, true, false},  // F6
    {98, 65, 0xFFC4, true, false},  // F7
    {99, 61, 0xFFC0, true, false},  // F3
    {100, 66, 0xFFC5, true, false},  // F8
    {101, 67, 0xFFC6, true, false},  // F9
    {102, 94, 0xFF22, false, false},  // JIS Eisu: Muhenkan
    {103, 87, 0xFFC8, true, false},  // F11
    {104, 92, 0xFF23, false, false},  // JIS Kana: Henkan
    {105, 183, 0xFFCA, true, false},  // F13
    {106, 186, 0xFFCD, true, false},  // F16
    {107, 184, 0xFFCB, true, false},  // F14
    {109, 68, 0xFFC7, true, false},  // F10
    {110, 127, 0xFF67, false, false},  // context menu
    {111, 88, 0xFFC9, true, false},  // F12
    {113, 185, 0xFFCC, true, false},  // F15
    {114, 110, 0xFF63, true, false},  // Help: Insert
    {115, 102, 0xFF50, true, false},  // Home
    {116, 104, 0xFF55, true, false},  // Page Up
    {117, 111, 0xFFFF, true, false},  // forward delete
    {118, 62, 0xFFC1, true, false},  // F4
    {119, 107, 0xFF57, true, false},  // End
    {120, 60, 0xFFBF, true, false},  // F2
    {121, 109, 0xFF56, true, false},  // Page Down
    {122, 59, 0xFFBE, true, false},  // F1
    {123, 105, 0xFF51, true, true},  // left arrow
    {124, 106, 0xFF53, true, true},  // right arrow
    {125, 108, 0xFF54, true, true},  // down arrow
    {126, 103, 0xFF52, true, true},  // up arrow
}};

}  // namespace

std::span<const KeyPosition> keyPositions() { return rows; }

const KeyPosition* keyPositionForMacKeyCode(std::uint16_t macKeyCode) {
  auto it = std::find_if(rows.begin(), rows.end(), [macKeyCode](const KeyPosition& row) {
    return row.macKeyCode == macKeyCode;
  });
  return it == rows.end() ? nullptr : &*it;
}

std::optional<std::uint16_t> macKeyCodeForX11Keycode(unsigned keycode) {
  if (keycode < x11KeycodeOffset) return std::nullopt;
  const unsigned evdev = keycode - x11KeycodeOffset;
  for (const KeyPosition& row : rows)
    if (row.evdevCode == evdev) return row.macKeyCode;
  return std::nullopt;
}

}  // namespace wf
