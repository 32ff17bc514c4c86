#pragma once
// The starter prompt folder: a new folder with three example prompts in the
// Agent Skills layout, for someone who has none yet. Creating it only ever
// creates: a new folder, one new subfolder per prompt and each SKILL.md
// exclusively; nothing that existed before is written to.
#include <array>
#include <string>
#include <string_view>

#include "app/picker/prompt_folder_error.h"
#include "platform/base/error.h"
#include "platform/base/files.h"

namespace wf {

struct StarterPrompt {
  std::string_view folderName;
  std::string_view text;
};

// "summarise-selection", "polish-my-writing", "turn-notes-into-tasks", in
// this order, each text UTF-8 with LF line ends.
extern const std::array<StarterPrompt, 3> starterPrompts;

// Creates the folder at `path` (mode 0755) holding one subfolder (0755) per
// starter prompt with its SKILL.md (0644), every file complete and flushed.
// Something already at `path` gives `exists` with its last path component;
// other failures give the system error. What was made before a failure stays.
// Files are opened, written, flushed and closed through `ops`.
std::expected<void, PromptFolderError> createStarterFolder(const std::string& path,
                                                           FileWriteOps& ops = FileWriteOps::system());

}  // namespace wf
