// The keyboard pickers (snippets, prompts, links) and the menu panel that a
// double tap of the Vetch key shows and hides. They come with the picker
// and menu windows; until then each says it is not available.
#include "app/core/app_state.h"

namespace wf {

void AppState::openPicker(const Uuid&) { reportNotAvailable("The picker"); }

void AppState::toggleMenuPanel() { reportNotAvailable("The menu panel"); }

// For now the action runs at once, after the menu window is out of the way.
void AppState::runInPreviousApp(std::function<void()> action) {
  if (auto panel = menuBarPanel_.lock()) panel->hide();
  if (action) action();
}

void AppState::insertPrompt(std::string_view) { reportNotAvailable("Inserting a prompt"); }

}  // namespace wf
