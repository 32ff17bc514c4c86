/*
 * Turns a name into the path of a file that may be run, and lists the names for which that works.
 * Both go through executable(), which checks the name, resolves links, makes sure the result lies
 * inside the folder and then looks at the file's type and permission. Nothing is cached, so each
 * call looks at the folder afresh.
 */
#include "app/core/automations_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/keys/automation_texts.h"
#include "platform/base/diagnostics.h"
#include "platform/base/file_path.h"
#include "platform/base/files.h"
#include "platform/base/folder_listing.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// Refusing a leading dot covers "." and ".." as well as hidden files; a NUL would end the path
// early once it is passed on as a C string.
bool isPlainName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// realpath allocates its result when the buffer is null, so it is released with free. It fails for
// a path that does not exist, a dangling link included.
std::expected<std::string, AutomationError> realPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return std::unexpected(AutomationError::system(errno));
  return std::string(resolved.get());
}

}  // namespace

std::string AutomationError::description() const {
  switch (kind) {
    case Kind::invalidName: return "Not a file name of the automations folder";
    case Kind::leavesFolder: return "It links to a file outside the automations folder";
    case Kind::notRegular: return "It is not a regular file";
    case Kind::notExecutable: return "It is not executable";
    case Kind::system: return std::strerror(code);
  }
  return {};
}

std::string AutomationsFolder::defaultPath(const Paths& paths) {
  return paths.configHome() + "/wrenfold/automations";
}

std::expected<std::string, AutomationError> AutomationsFolder::executable(std::string_view name) const {
  if (!isPlainName(name)) return std::unexpected(AutomationError::of(AutomationError::Kind::invalidName));
  // The folder is resolved too, so that it may itself be reached through a link. The slash added
  // to the prefix below keeps a sibling out: /x/automations-old/a starts with /x/automations but
  // not with /x/automations/.
  auto folder = realPath(path_);
  if (!folder) return propagate(folder);
  auto file = realPath(joinPath(path_, name));
  if (!file) return propagate(file);
  // Links are followed only while they stay inside the folder.
  if (!file->starts_with(*folder + "/"))
    return std::unexpected(AutomationError::of(AutomationError::Kind::leavesFolder));
  struct stat st;
  if (::stat(file->c_str(), &st) != 0) return std::unexpected(AutomationError::system(errno));
  if (!S_ISREG(st.st_mode)) return std::unexpected(AutomationError::of(AutomationError::Kind::notRegular));
  if (::access(file->c_str(), X_OK) != 0)
    return std::unexpected(AutomationError::of(AutomationError::Kind::notExecutable));
  return *file;
}

std::expected<std::vector<std::string>, AutomationError> AutomationsFolder::list() const {
  UniqueFd folder(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) {
    if (errno == ENOENT) return std::vector<std::string>{};
    return std::unexpected(AutomationError::system(errno));
  }
  auto entries = listFolderSorted(folder.get());
  if (!entries) return std::unexpected(AutomationError::system(entries.error().code));
  std::vector<std::string> names;
  for (const FolderEntry& entry : *entries) {
    // A name that is no text cannot be shown, nor typed back to run it.
    if (entry.name != entry.raw || entry.raw.find('\n') != std::string::npos) continue;
    // Comes before the check for padding, so the diagnostic line is written only for files that
    // would otherwise be listed.
    if (!executable(entry.raw)) continue;
    std::string_view trimmed = trimSpacesAndTabs(entry.raw);
    // Listed trimmed, such a name would run a file that is not there.
    if (trimmed.size() != entry.raw.size()) {
      logLine(std::string(AutomationTexts::paddedNameLeftOut) + entry.raw + "'");
      continue;
    }
    if (!trimmed.empty()) names.emplace_back(trimmed);
  }
  stableSortCanonically(names);
  return names;
}

}  // namespace wf
