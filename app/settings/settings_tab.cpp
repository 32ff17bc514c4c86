/*
 * Maps each settings section to its diagnostic name, its title and its symbol, and decides which
 * sections the sidebar lists. The three lookups share one shape: a switch over every section
 * without a default, then the general section's text as the fallback. A new section therefore
 * needs a case in each of them, or it passes for General.
 */
#include "app/settings/settings_tab.h"

namespace wf {

std::string_view caseName(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::general: return "general";
    case SettingsTab::shortcuts: return "shortcuts";
    case SettingsTab::menu: return "menu";
    case SettingsTab::meetings: return "meetings";
    case SettingsTab::prompts: return "prompts";
    case SettingsTab::connections: return "connections";
    case SettingsTab::formats: return "formats";
    case SettingsTab::dictation: return "dictation";
  }
  // Reached only by a value outside the enumerators, such as 8 cast to SettingsTab.
  return "general";
}

std::string_view title(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::general: return "General";
    case SettingsTab::shortcuts: return "Shortcuts";
    case SettingsTab::menu: return "Menu";
    case SettingsTab::meetings: return "Meetings";
    case SettingsTab::prompts: return "Prompts";
    case SettingsTab::connections: return "Connections";
    case SettingsTab::formats: return "Formats";
    case SettingsTab::dictation: return "Dictation";
  }
  return "General";
}

std::string_view symbol(SettingsTab tab) {
  switch (tab) {
    case SettingsTab::general: return "gear";
    case SettingsTab::shortcuts: return "keyboard";
    case SettingsTab::menu: return "menubar.rectangle";
    case SettingsTab::meetings: return "person.2";
    case SettingsTab::prompts: return "text.cursor";
    case SettingsTab::connections: return "link";
    case SettingsTab::formats: return "calendar";
    case SettingsTab::dictation: return "mic";
  }
  return "gear";
}

// Excludes by name, so a newly added section is listed unless it is ruled out here too.
bool isListedInSidebar(SettingsTab tab) { return tab != SettingsTab::dictation; }

}  // namespace wf
