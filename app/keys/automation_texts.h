#pragma once
// Every text that names the system's tool for the user's own automations,
// in its Linux wording. Linux has no system automation tool: automations
// are the executable files of the automations folder
// (${XDG_CONFIG_HOME:-~/.config}/wrenfold/automations), so no text may send
// a Linux user to an application they do not have. The shortcut model keeps
// its stored names (the action runAppleShortcut, the category
// appleShortcuts); only what people read comes from here. Texts that name
// the folder are given it as it stands for this user (XDG_CONFIG_HOME
// decides where it is).
#include <string>
#include <string_view>

namespace wf::AutomationTexts {

// The shortcut category, the menu section and the settings group.
inline constexpr std::string_view categoryTitle = "Automations";
// The label of a shortcut row added in the settings, and its add button.
inline constexpr std::string_view newShortcutLabel = "Automation";
inline constexpr std::string_view addButton = "Add Automation";
// The line under that group's title in the settings: where the automations
// are, and the button that adds one.
inline std::string categoryDescription(std::string_view folder) {
  return "Run your own automations from " + std::string(folder) + ". Click \"" + std::string(addButton) +
         "\" to import.";
}
// The automation chooser of a shortcut row.
inline constexpr std::string_view namePlaceholder = "Automation name";
inline constexpr std::string_view noChoice = "Select automation…";
inline std::string loadHelp(std::string_view folder) { return "Load automations from " + std::string(folder); }
inline constexpr std::string_view refreshHelp = "Refresh automations list";
// Diagnostic lines: runFailed + name + "': " + why; listFailed + why.
inline constexpr std::string_view runFailed = "Failed to run automation '";
inline constexpr std::string_view listFailed = "Failed to list automations: ";
// paddedNameLeftOut + name + "'": a file whose name begins or ends with a
// space or tab, left out of the list.
inline constexpr std::string_view paddedNameLeftOut =
    "An automation's name begins or ends with a space or tab, so it is not listed: '";

}  // namespace wf::AutomationTexts
