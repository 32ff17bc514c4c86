#pragma once
// A Qt key event in the terms shortcuts store: the key by its position
// (QKeyEvent::nativeScanCode(), the X key code, through the keyboard
// backend's own key-code table, X11KeyCodes; never Qt::Key, which follows
// the layout), and the modifiers as AppKit flag bits, each key setting the
// flag platform/modifier_keys.h pairs it with, as the keyboard backend does.
#include <QKeyEvent>
#include <cstdint>
#include <optional>

namespace wf {

// The stored key code of the event's key; none for a key the table does
// not know (or an event without a native key code).
std::optional<std::uint16_t> macKeyCodeOfKeyEvent(const QKeyEvent& event);

std::uint64_t modifierFlagsOfQtModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace wf
