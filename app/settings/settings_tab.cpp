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
  return "general";
}

}  // namespace wf
