#pragma once
// The modifier keys of a PC keyboard and the flag each one sets in key
// events. The keyboard backends read it when they turn the keys held into
// flags and flags back into keys to hold, and combinations are shown to the
// user through it, so a recorded Ctrl+Shift+4 reads "Ctrl+Shift+4" again.
//
// The pairing is Qt's convention on macOS turned around (Control is Command,
// Super is Control), which keeps every stored combination distinct and
// brings recorded ones back unchanged.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/event_tap.h"

namespace wf {

enum class ModifierKey { control, alt, shift, super };

struct ModifierKeyFlag {
  ModifierKey key;
  std::uint64_t flag;
  // As printed on the key.
  std::string_view name;
};

// In the order a combination is written: "Ctrl+Alt+Shift+Super+A".
inline constexpr std::array<ModifierKeyFlag, 4> modifierKeyFlags = {{
    {ModifierKey::control, ModifierFlag::command, "Ctrl"},
    {ModifierKey::alt, ModifierFlag::option, "Alt"},
    {ModifierKey::shift, ModifierFlag::shift, "Shift"},
    {ModifierKey::super, ModifierFlag::control, "Super"},
}};

constexpr std::uint64_t flagOfModifierKey(ModifierKey key) {
  for (const ModifierKeyFlag& row : modifierKeyFlags) {
    if (row.key == key) return row.flag;
  }
  return 0;
}

}  // namespace wf
