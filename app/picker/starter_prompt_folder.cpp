#include "app/picker/starter_prompt_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/file_path.h"
#include "platform/base/text.h"

namespace wf {

const std::array<StarterPrompt, 3> starterPrompts = {{
    {"summarise-selection",
     "---\n"
     "name: summarise-selection\n"
     "description: Summarise the selected text in three to five bullet points.\n"
     "---\n"
     "Summarise the text below in three to five short bullet points. Keep names, numbers and dates exactly as "
     "written.\n"
     "\n"
     "{{selection}}\n"},
    {"polish-my-writing",
     "---\n"
     "name: polish-my-writing\n"
     "description: Fix grammar, spelling and flow in the selected text while keeping its voice.\n"
     "---\n"
     "Polish the writing below. Fix grammar, spelling and punctuation and smooth awkward sentences, but keep my "
     "voice, meaning and formatting. Reply with the revised text only.\n"
     "\n"
     "{{selection}}\n"},
    {"turn-notes-into-tasks",
     "---\n"
     "name: turn-notes-into-tasks\n"
     "description: Turn the selected notes into a checklist of next actions with owners and due dates.\n"
     "---\n"
     "Turn the notes below into a Markdown checklist of concrete next actions. Start each task with a verb, and "
     "add the owner and due date in brackets when the notes give them. Today is {{date}}.\n"
     "\n"
     "{{selection}}\n"},
}};

namespace {

std::unexpected<PromptFolderError> systemError(int code) {
  // A call that failed without saying why still must not read as success.
  return std::unexpected(PromptFolderError::system(code != 0 ? code : EIO));
}

}  // namespace

std::expected<void, PromptFolderError> createStarterFolder(const std::string& path, FileWriteOps& ops) {
  if (path.find('\0') != std::string::npos) return systemError(EINVAL);
  if (::mkdir(path.c_str(), 0755) != 0) {
    if (errno == EEXIST) return std::unexpected(PromptFolderError::exists(decodeUtf8Lossy(lastPathComponent(path))));
    return systemError(errno);
  }
  // A link put in place of the new folder since it was made is refused.
  OpsFd folder(ops, openAtRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0, ops));
  if (!folder) return systemError(errno);

  for (const auto& prompt : starterPrompts) {
    const std::string name(prompt.folderName);
    if (::mkdirat(folder.get(), name.c_str(), 0755) != 0) return systemError(errno);
    OpsFd subfolder(ops,
                    openAtRetrying(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0, ops));
    if (!subfolder) return systemError(errno);
    OpsFd file(ops, openAtRetrying(subfolder.get(), "SKILL.md", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644, ops));
    if (!file) return systemError(errno);
    if (auto written = writeAllAndSync(file.get(), prompt.text, ops); !written) {
      return systemError(written.error().code);
    }
  }
  return {};
}

}  // namespace wf
