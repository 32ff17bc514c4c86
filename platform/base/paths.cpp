#include "platform/base/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace wf {

namespace {
// XDG variables count only when they hold an absolute path.
std::optional<std::string> absolute(const std::optional<std::string>& value) {
  if (value && !value->empty() && value->front() == '/') return value;
  return std::nullopt;
}
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}
}  // namespace

Paths Paths::fromProcessEnvironment() {
  return fromEnvironment([](const std::string& name) -> std::optional<std::string> {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    if (name == "HOME") {
      if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return std::string(entry->pw_dir);
    }
    return std::nullopt;
  });
}

Paths Paths::fromEnvironment(const Environment& environment) {
  Paths paths;
  auto home = environment("HOME");
  paths.home_ = withoutTrailingSlash(home && !home->empty() ? *home : "/");
  auto base = paths.home_ == "/" ? std::string() : paths.home_;
  paths.configHome_ = withoutTrailingSlash(absolute(environment("XDG_CONFIG_HOME")).value_or(base + "/.config"));
  paths.applicationSupport_ =
      withoutTrailingSlash(absolute(environment("XDG_DATA_HOME")).value_or(base + "/.local/share"));
  if (auto runtime = absolute(environment("XDG_RUNTIME_DIR"))) paths.runtimeDirectory_ = withoutTrailingSlash(*runtime);
  return paths;
}

std::string Paths::groupContainersRoot() const {
  return (home_ == "/" ? std::string() : home_) + "/.local/share/group-containers";
}

std::string Paths::groupContainer(const std::string& name) const { return groupContainersRoot() + "/" + name; }

std::string Paths::standardDefaultsFile() const {
  return configHome_ + "/wrenfold/" + bundleIdentifier + ".plist";
}

std::string Paths::suiteDefaultsFile() const {
  return groupContainer() + "/" + appGroupIdentifier + ".plist";
}

}  // namespace wf
