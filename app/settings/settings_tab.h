#pragma once
// The sections of the settings window. Writing one to the application
// core's `settingsTab` selects it the next time the window shows.
#include <array>
#include <string_view>

namespace wf {

enum class SettingsTab { general, shortcuts, menu, meetings, prompts, connections, formats, dictation };

inline constexpr std::array<SettingsTab, 8> allSettingsTabs = {
    SettingsTab::general,  SettingsTab::shortcuts,   SettingsTab::menu,    SettingsTab::meetings,
    SettingsTab::prompts,  SettingsTab::connections, SettingsTab::formats, SettingsTab::dictation,
};

// The case name ("general", "shortcuts", ...), for diagnostics and test names.
std::string_view caseName(SettingsTab tab);

// The section's name in the sidebar and above its page ("General", ...).
std::string_view title(SettingsTab tab);
// The system symbol beside it in the sidebar ("gear", "keyboard", ...).
std::string_view symbol(SettingsTab tab);

// Whether the sidebar lists the section. Dictation never is: only
// dictation itself opens its section.
bool isListedInSidebar(SettingsTab tab);

}  // namespace wf
