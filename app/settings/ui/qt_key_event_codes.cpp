#include "app/settings/ui/qt_key_event_codes.h"

#include "platform/linux/x11_rules/x11_key_codes.h"
#include "platform/event_tap.h"

namespace wf {

std::optional<std::uint16_t> macKeyCodeOfKeyEvent(const QKeyEvent& event) {
  return X11KeyCodes::macKeyCodeForX11Keycode(event.nativeScanCode());
}

std::uint64_t modifierFlagsOfQtModifiers(Qt::KeyboardModifiers modifiers) {
  std::uint64_t flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= ModifierFlag::shift;
  if (modifiers & Qt::ControlModifier) flags |= ModifierFlag::command;
  if (modifiers & Qt::MetaModifier) flags |= ModifierFlag::control;
  if (modifiers & Qt::AltModifier) flags |= ModifierFlag::option;
  return flags;
}

}  // namespace wf
