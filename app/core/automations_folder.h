#pragma once
// The user's automations: the executable regular files directly inside one
// folder (${XDG_CONFIG_HOME:-~/.config}/wrenfold/automations). Linux has no
// system automation tool, so an automation is run by executing its file,
// never through a shell, with no arguments.
//
// Only plain names inside the folder run: a name holding "/" or NUL, a
// name starting with ".", a symbolic link that leads out of the folder, a
// file that is not regular or not executable is refused. Listing applies
// the same rule, so every listed name runs.
//
// Safe from any thread (it holds only its path).
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/paths.h"

namespace wf {

struct AutomationError {
  enum class Kind {
    invalidName,    // "/" or NUL inside, empty, or a dot-name
    leavesFolder,   // a link to a file outside the folder
    notRegular,     // a folder, a device, a pipe
    notExecutable,
    system,         // the C library's error for `code`
  };
  Kind kind = Kind::system;
  int code = 0;

  static AutomationError of(Kind kind) { return {kind, 0}; }
  static AutomationError system(int code) { return {Kind::system, code}; }
  std::string description() const;
  friend bool operator==(const AutomationError&, const AutomationError&) = default;
};

class AutomationsFolder {
 public:
  explicit AutomationsFolder(std::string path) : path_(std::move(path)) {}
  // ${XDG_CONFIG_HOME:-~/.config}/wrenfold/automations
  static std::string defaultPath(const Paths& paths);

  const std::string& path() const { return path_; }

  // The names of the automations: valid UTF-8 names without a line break,
  // trimmed of spaces and tabs, empty ones dropped, in plain string order
  // (code points, upper case before lower case; duplicates stay). A file
  // whose name begins or ends with a space or tab is left out, with a line
  // on the diagnostic sink: listed trimmed it could not be run by that
  // name. A folder that does not exist holds none; one that cannot be read
  // fails.
  std::expected<std::vector<std::string>, AutomationError> list() const;

  // The file to execute for `name` (links resolved), or why it is refused.
  std::expected<std::string, AutomationError> executable(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace wf
