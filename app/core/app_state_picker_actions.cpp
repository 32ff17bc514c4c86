// The keyboard pickers (snippets, prompts, links) and the menu panel that a
// double tap of the Vetch key shows and hides. They come with the picker
// and menu windows; until then each says it is not available.
#include "app/core/app_state.h"

namespace wf {

void AppState::openPicker(const Uuid&) { reportNotAvailable("The picker"); }

void AppState::setMenuBarPanel(MenuBarPanel* panel) { menuBarPanel_ = panel; }

void AppState::toggleMenuPanel() { reportNotAvailable("The menu panel"); }

}  // namespace wf
