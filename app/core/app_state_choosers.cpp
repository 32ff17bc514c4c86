// The settings window's choosers: adding prompt folders, choosing a prompt
// folder again when it can no longer be reached, creating the starter folder
// of example prompts, and importing a terminal colour scheme from a file
// (chosen in a panel or dropped on the window). Each runs its panel after
// bringing the application forward, hands the choice to the store that owns
// the data, and reports a failure in an alert whose message starts
// "Couldn't". Main thread only.
#include "app/core/app_state.h"
#include "app/picker/starter_prompt_folder.h"
#include "platform/base/file_path.h"
#include "platform/base/files.h"

namespace wf {

namespace {

// Colour scheme files are a few kilobytes; anything far larger is no scheme.
constexpr std::size_t terminalSchemeFileLimit = 4 << 20;

}  // namespace

void AppState::addPromptsFolders() {
  activateApplication();
  auto chosen = services_.fileChooser.chooseToOpen({
      .canChooseFiles = false,
      .canChooseDirectories = true,
      .canCreateDirectories = true,
      .allowsMultipleSelection = true,
      .prompt = "Add",
      .message = "Choose folders of prompts: Agent Skills folders with a SKILL.md, Claude plugins, or .md files.",
  });
  if (chosen.empty()) return;
  for (const auto& folder : chosen) {
    if (auto added = promptsStore_.addFolder(folder); !added) {
      showAlert("Couldn't add that folder", added.error().description());
      break;
    }
  }
  promptsStore_.rescan();
}

void AppState::reselectPromptsFolder(const Uuid& folderID) {
  activateApplication();
  auto chosen = services_.fileChooser.chooseToOpen({
      .canChooseFiles = false,
      .canChooseDirectories = true,
      .canCreateDirectories = false,
      .allowsMultipleSelection = false,
      .prompt = "Choose",
      .message = "Wrenfold can no longer open this prompts folder. Choose it again.",
  });
  if (chosen.empty()) return;
  if (auto replaced = promptsStore_.replaceFolder(folderID, chosen.front()); !replaced)
    showAlert("Couldn't use that folder", replaced.error().description());
  promptsStore_.rescan();
}

void AppState::createStarterPromptsFolder() {
  activateApplication();
  auto chosen = services_.fileChooser.chooseToSave({
      .title = "Create a Starter Folder",
      .prompt = "Create",
      .message = "Wrenfold creates a new folder with three example prompts. It never writes into an existing folder.",
      .nameFieldLabel = "Folder name:",
      .proposedName = "Wrenfold Prompts",
      .canCreateDirectories = true,
  });
  if (!chosen) return;
  // When the folder cannot be listed, it stays on disk outside the list.
  std::optional<std::string> why;
  if (auto created = createStarterFolder(*chosen); !created)
    why = created.error().description();
  else if (auto added = promptsStore_.addFolder(*chosen); !added)
    why = added.error().description();
  if (why) {
    showAlert("Couldn't create the starter folder", *why);
    return;
  }
  promptsStore_.rescan();
}

void AppState::chooseTerminalSchemeFile() {
  activateApplication();
  auto chosen = services_.fileChooser.chooseToOpen({
      .canChooseFiles = true,
      .canChooseDirectories = false,
      .canCreateDirectories = false,
      .allowsMultipleSelection = false,
      .prompt = "Import",
      .message = "Choose an iTerm2 (.itermcolors), Ghostty or base16/base24 (.yaml) colour scheme.",
  });
  if (chosen.empty()) return;
  importTerminalScheme(chosen.front());
}

bool AppState::importTerminalScheme(const std::string& path) {
  std::optional<TerminalScheme> scheme;
  std::string why;
  if (auto bytes = readFileCapped(path, terminalSchemeFileLimit); !bytes) {
    why = bytes.error().description();
  } else if (auto loaded = TerminalScheme::load(*bytes, lastPathComponent(path)); !loaded) {
    why = loaded.error().description();
  } else {
    scheme = std::move(*loaded);
  }
  if (!scheme) {
    // Shown once the caller (a drop on the window) has returned.
    services_.mainQueue.async(weakly([why](AppState& state) { state.showAlert("Couldn't import that scheme", why); }));
    return false;
  }
  terminalSchemes_.scheme.set(std::move(*scheme));
  terminalSchemes_.followsGhostty.set(false);
  terminalSchemes_.problem.set(std::nullopt);
  matchesTerminal.set(true);
  settingsTab.set(SettingsTab::general);
  return true;
}

}  // namespace wf
