/*
 * Builds the Prompts section's texts that depend on a constant or a count. The help and the
 * nothing-found hint both take the folder depth from skillLevels, so they name the same number.
 */
#include "app/settings/prompts_section.h"

#include "app/settings/shortcuts_section.h"

namespace wf {

std::string PromptsSection::introduction() {
  // The prefix is a string_view, which cannot be added to a literal with +, hence the std::string
  // around it.
  return "The Prompt Picker (" + std::string(ShortcutsSection::keyCapPrefix) +
         "L) and the menu show the prompts of these folders, in this order. Drag to reorder.";
}

std::string PromptsSection::help() {
  return "Prompts use the Agent Skills format (" + std::string(agentSkillsAddress) +
         "), so the same folders work in skill-aware AI tools and Claude plugins: every SKILL.md up to " +
         std::to_string(skillLevels) +
         " levels down is a prompt, and so is each plain .md file at the top of a folder, with name and description "
         "front matter. Hidden folders and node_modules are skipped. Wrenfold only reads SKILL.md and those .md "
         "files. It never runs scripts, follows links or changes a folder.";
}

// Only 1 is singular; a count of 0 reads "0 prompts found".
std::string PromptsSection::promptCount(std::size_t count) {
  if (count == 1) return "1 prompt found";
  return std::to_string(count) + " prompts found";
}

std::string PromptsSection::nothingFoundHint() {
  return "No SKILL.md up to " + std::to_string(skillLevels) + " levels down, and no .md files at the top.";
}

}  // namespace wf
