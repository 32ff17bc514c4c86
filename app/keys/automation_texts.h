#pragma once
// Every text that names the system's tool for the user's own automations,
// in its Linux wording. Linux has no system automation tool: automations
// are the executable files of the automations folder
// (${XDG_CONFIG_HOME:-~/.config}/wrenfold/automations), so no text may send
// a Linux user to an application they do not have. The shortcut model keeps
// its stored names (the action runAppleShortcut, the category
// appleShortcuts); only what people read comes from here.
#include <string_view>

namespace wf::AutomationTexts {

// The shortcut category, the menu section and the settings group.
inline constexpr std::string_view categoryTitle = "Automations";
// The line under that group's title in the settings.
inline constexpr std::string_view categoryDescription =
    "Run your own automations from ~/.config/wrenfold/automations. Click \"Add\" to import.";
// The label of a shortcut row added in the settings, and its add button.
inline constexpr std::string_view newShortcutLabel = "Automation";
inline constexpr std::string_view addButton = "Add Automation";
// The automation chooser of a shortcut row.
inline constexpr std::string_view namePlaceholder = "Automation name";
inline constexpr std::string_view noChoice = "Select automation…";
inline constexpr std::string_view loadHelp = "Load automations from ~/.config/wrenfold/automations";
inline constexpr std::string_view refreshHelp = "Refresh automations list";
// Diagnostic lines: runFailed + name + "': " + why; listFailed + why.
inline constexpr std::string_view runFailed = "Failed to run automation '";
inline constexpr std::string_view listFailed = "Failed to list automations: ";
// paddedNameLeftOut + name + "'": a file whose name begins or ends with a
// space or tab, left out of the list.
inline constexpr std::string_view paddedNameLeftOut =
    "An automation's name begins or ends with a space or tab, so it is not listed: '";

}  // namespace wf::AutomationTexts
