#include "app/menu/ui/app_state_menu_actions.h"

namespace wf {

void AppStateMenuActions::openWindow(std::string_view identifier) {
  if (WindowOpener* opener = state_.openWindowAction()) opener->openWindow(identifier);
  state_.activateApplication();
}

void AppStateMenuActions::openSettings(SettingsTab tab) { state_.openSettings(tab); }

}  // namespace wf
