#pragma once
// Caret's face in the menu's header, by state. The working face does not
// blink here; only the tray picture alternates.
#include <string_view>

#include "app/caret/caret_state.h"

namespace wf {

std::string_view caretAvatarFace(CaretState state);

}  // namespace wf
