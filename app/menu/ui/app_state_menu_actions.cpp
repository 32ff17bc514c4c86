#include "app/menu/ui/app_state_menu_actions.h"

namespace wf {

void AppStateMenuActions::openWindow(std::string_view identifier) {
  if (WindowOpener* opener = state_.openWindowAction()) opener->openWindow(identifier);
  state_.activateApplication();
}

void AppStateMenuActions::openSettings(SettingsTab tab) {
  state_.settingsTab.set(tab);
  // Without a way to open windows yet, the section waits for the window.
  if (WindowOpener* opener = state_.openWindowAction()) opener->openWindow("settings");
  state_.activateApplication();
}

}  // namespace wf
