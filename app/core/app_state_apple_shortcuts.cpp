// Running an Apple Shortcut by name. It comes with its own component of
// the program; until then it says it is not available.
#include "app/core/app_state.h"

namespace wf {

void AppState::runAppleShortcut(std::string_view, bool) { reportNotAvailable("Running Apple Shortcuts"); }

}  // namespace wf
