/*
 * Keeps a desktop entry on disk that starts the program at login. Registering builds the entry's
 * text, makes the folder and writes the file; asking and unregistering first read the file back
 * and go on only if it is ours. Nothing is cached, so the answer follows the file as it is now,
 * including changes the desktop made to it.
 */
#include "platform/linux/autostart_login_items.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/base/files.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// An autostart entry is a few lines; anything larger is not ours.
constexpr std::size_t entrySizeCap = 64 * 1024;

// Compares whole lines, so a marker inside a longer line does not count.
bool hasLine(std::string_view text, std::string_view line) {
  for (std::string_view current : splitLines(text))
    if (current == line) return true;
  return false;
}

// Creates the folder and its missing parents with the usual mode, leaving
// existing folders as they are (the autostart folder is the desktop's, not
// ours to tighten).
std::expected<void, SystemError> makeFolders(const std::string& path) {
  // The search starts at 1 to pass the root slash: "/a/b" makes "/a", then "/a/b".
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return std::unexpected(SystemError{errno});
    if (slash == std::string::npos) break;
  }
  // mkdir also reports EEXIST for a plain file of that name, so the result is checked to be a
  // folder.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::unexpected(SystemError{errno});
  if (!S_ISDIR(info.st_mode)) return std::unexpected(SystemError{ENOTDIR});
  return {};
}

}  // namespace

AutostartLoginItems::AutostartLoginItems(std::string autostartFolder, std::string executablePath)
    : folder_(std::move(autostartFolder)), executablePath_(std::move(executablePath)) {}

std::string AutostartLoginItems::execArgument(const std::string& path) {
  constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string argument;
  if (path.find_first_of(reserved) == std::string::npos) {
    argument = path;
  } else {
    argument = "\"";
    // A backslash in the path is escaped here and both are doubled below, so one becomes four; a
    // space needs the quotes alone.
    for (char c : path) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
      argument += c;
    }
    argument += '"';
  }
  // The value is itself a string: its backslashes are escaped once more,
  // and a literal percent sign is doubled for the field codes.
  std::string value;
  for (char c : argument) {
    if (c == '\\') value += '\\';
    if (c == '%') value += '%';
    value += c;
  }
  return value;
}

std::expected<std::string, SystemError> AutostartLoginItems::entryText(const std::string& executablePath) {
  // A line break would end the Exec line and turn the rest of the path into a line of its own.
  if (executablePath.find_first_of("\r\n") != std::string::npos) return std::unexpected(SystemError{EINVAL});
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Wrenfold\n"
         "Exec=" +
         execArgument(executablePath) +
         "\n"
         "Icon=wrenfold\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n" +
         std::string(markerLine) + "\n";
}

std::optional<std::string> AutostartLoginItems::ownEntry() const {
  struct stat info {};
  // lstat does not follow a link, so even a link to an entry of ours is not ours.
  if (::lstat(entryPath().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  auto text = readFileCapped(entryPath(), entrySizeCap);
  if (!text || !hasLine(*text, markerLine)) return std::nullopt;
  return std::move(*text);
}

bool AutostartLoginItems::isRegistered() const {
  auto entry = ownEntry();
  return entry && !hasLine(*entry, "Hidden=true") && !hasLine(*entry, "X-GNOME-Autostart-enabled=false");
}

std::expected<void, SystemError> AutostartLoginItems::registerApplication() {
  // Built before the disk is touched, so an unusable path leaves no folder behind.
  auto text = entryText(executablePath_);
  if (!text) return propagate(text);
  if (auto made = makeFolders(folder_); !made) return made;
  return writeFileAtomically(entryPath(), *text, 0644);
}

std::expected<void, SystemError> AutostartLoginItems::unregisterApplication() {
  if (!ownEntry()) return {};
  // An entry that vanished since the check above is as good as removed.
  if (::unlink(entryPath().c_str()) != 0 && errno != ENOENT) return std::unexpected(SystemError{errno});
  return {};
}

}  // namespace wf
