#pragma once
// Where the system's places are on Linux. The app-group container derives
// from HOME alone, so a relay started with a minimal environment finds the
// same socket as the application.
#include <functional>
#include <optional>
#include <string>

namespace wf {

inline constexpr const char* appGroupIdentifier = "Q7ZT4MVX2R.com.wrenfold.app";
inline constexpr const char* bundleIdentifier = "com.wrenfold.app";

class Paths {
 public:
  using Environment = std::function<std::optional<std::string>(const std::string& name)>;

  // From the process environment (falling back to the password database
  // when HOME is unset).
  static Paths fromProcessEnvironment();
  // From a given environment, for tests.
  static Paths fromEnvironment(const Environment& environment);

  const std::string& home() const { return home_; }
  // ${XDG_CONFIG_HOME:-$HOME/.config}
  const std::string& configHome() const { return configHome_; }
  // Application Support: ${XDG_DATA_HOME:-$HOME/.local/share}
  const std::string& applicationSupport() const { return applicationSupport_; }
  // $XDG_RUNTIME_DIR: the user's private folder for sockets and locks that
  // live as long as the login; none when unset or not absolute.
  const std::optional<std::string>& runtimeDirectory() const { return runtimeDirectory_; }
  // $HOME/.local/share/group-containers
  std::string groupContainersRoot() const;
  // $HOME/.local/share/group-containers/<name>
  std::string groupContainer(const std::string& name = appGroupIdentifier) const;
  // The standard user defaults' file.
  std::string standardDefaultsFile() const;
  // The app-group suite's defaults file, inside the container.
  std::string suiteDefaultsFile() const;

 private:
  std::string home_;
  std::string configHome_;
  std::string applicationSupport_;
  std::optional<std::string> runtimeDirectory_;
};

}  // namespace wf
