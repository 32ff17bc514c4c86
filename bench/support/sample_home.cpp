#include "bench/support/sample_home.h"

#include <sys/stat.h>

#include <cstdint>

#include "app/keys/stored_shortcut_list.h"
#include "app/notebook/notebook_file.h"
#include "app/notebook/notebook_store.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/files.h"
#include "platform/posix/plist_user_defaults.h"

namespace wf::bench {

SampleHome::SampleHome(std::size_t notebookEntries, std::size_t shortcutCount, std::size_t noteBytes)
    : paths_(Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return root_.path();
        return std::nullopt;
      })),
      runtime_(root_.mkdir("run")) {
  ::chmod(runtime_.c_str(), 0700);
  const std::string folder = NotebookStore::defaultDirectory(paths_);
  ensurePrivateFolder(folder).value();
  const NotebookDays notebook = noteBytes == 0
                                    ? makeNotebook(notebookEntries, TimeZone::utc())
                                    : makeNotebookOfLongNotes(notebookEntries, noteBytes, TimeZone::utc());
  writeFileAtomically(folder + "/notebook.json", NotebookFile::encode(notebook).value(), 0600).value();
  std::vector<Shortcut> shortcuts;
  std::uint64_t seed = shortcutCount;
  for (std::size_t i = 0; i < shortcutCount; ++i)
    shortcuts.emplace_back(Uuid::random(), Shortcut::noKey, "Snippet " + std::to_string(i),
                           ShortcutAction::insertCustomText(filler(seed, 60)), true);
  PlistUserDefaults defaults(paths_.standardDefaultsFile());
  defaults.setData("shortcuts", StoredShortcutList::encode(shortcuts).value());
  defaults.setInteger("shortcutsVersion", 13);
  defaults.flush().value();
}

std::vector<std::string> SampleHome::environment() const {
  return {"HOME=" + root_.path(), "XDG_RUNTIME_DIR=" + runtime_, "LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
}

}  // namespace wf::bench
