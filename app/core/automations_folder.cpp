#include "app/core/automations_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/text.h"

namespace wf {

namespace {

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

bool isPlainName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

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
  auto folder = realPath(path_);
  if (!folder) return std::unexpected(folder.error());
  auto file = realPath(path_ + "/" + std::string(name));
  if (!file) return std::unexpected(file.error());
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
  int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::vector<std::string>{};
    return std::unexpected(AutomationError::system(errno));
  }
  std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(fd));
  if (!directory) {
    int error = errno;
    ::close(fd);
    return std::unexpected(AutomationError::system(error));
  }
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    dirent* entry = ::readdir(directory.get());
    if (!entry) {
      if (errno != 0) return std::unexpected(AutomationError::system(errno));
      break;
    }
    std::string_view name = entry->d_name;
    if (!isValidUtf8(name) || name.find('\n') != std::string_view::npos) continue;
    if (!executable(name)) continue;
    std::string_view trimmed = trimSpacesAndTabs(name);
    if (!trimmed.empty()) names.emplace_back(trimmed);
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return canonicalLess(a, b);
  });
  return names;
}

}  // namespace wf
