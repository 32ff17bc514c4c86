/*
 * Translates key events by table lookup, without state, so the same key and modifiers give the
 * same stored values each time.
 */
#include "app/settings/ui/qt_key_event_codes.h"

#include <array>
#include <utility>

#include "platform/linux/x11_rules/x11_key_codes.h"
#include "platform/modifier_keys.h"

namespace wf {

std::optional<std::uint16_t> macKeyCodeOfKeyEvent(const QKeyEvent& event) {
  return X11KeyCodes::macKeyCodeForX11Keycode(event.nativeScanCode());
}

std::uint64_t modifierFlagsOfQtModifiers(Qt::KeyboardModifiers modifiers) {
  // Qt calls Super "Meta" on X11.
  constexpr std::array<std::pair<Qt::KeyboardModifier, ModifierKey>, 4> keys = {{
      {Qt::ControlModifier, ModifierKey::control},
      {Qt::AltModifier, ModifierKey::alt},
      {Qt::ShiftModifier, ModifierKey::shift},
      {Qt::MetaModifier, ModifierKey::super},
  }};
  // Flags are joined, so Ctrl+Shift gives both bits. Modifiers outside the table, such as the
  // keypad's, add nothing.
  std::uint64_t flags = 0;
  for (const auto& [modifier, key] : keys)
    if (modifiers & modifier) flags |= flagOfModifierKey(key);
  return flags;
}

}  // namespace wf
