#pragma once
// The texts of the Prompts section and of its folder rows.
#include <cstddef>
#include <string>
#include <string_view>

namespace wf {

struct PromptsSection {
  // How many folder levels a SKILL.md may lie below a listed folder, as
  // the section tells the user.
  static constexpr int skillLevels = 4;
  // Where the Agent Skills format is described.
  static constexpr std::string_view agentSkillsAddress = "https://agentskills.io";

  static std::string introduction();
  static constexpr std::string_view noFolders =
      "No folders yet. Add a folder of prompts, or create a starter folder with three examples.";
  static std::string help();
  static constexpr std::string_view placeholders =
      "Placeholders filled when a prompt is inserted: {{selection}} {{clipboard}} {{date}}.";

  // "1 prompt found", else the number and " prompts found".
  static std::string promptCount(std::size_t count);
  // Below a count of 0 without skipped files.
  static std::string nothingFoundHint();
};

}  // namespace wf
