/*
 * Reads the .desktop files of a list of folders into memory and finds entries by identifier,
 * window class or instance name. The lookups share one list, which load() fills on first use: it
 * lists each folder, passes over names already seen and hands each file's text to parseEntry().
 * The list is not refreshed afterwards, so a file installed later shows up only in a new
 * DesktopEntries.
 */
#include "platform/linux/x11_rules/desktop_entries.h"

#include <fcntl.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/base/files.h"
#include "platform/base/folder_listing.h"

namespace wf {
namespace {

constexpr std::size_t entryCap = 256u << 10;

// Changes A to Z only, so the result does not depend on the locale and the bytes of UTF-8 text
// stay as they are.
std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::optional<DesktopEntries::Entry> parseEntry(const std::string& identifier, const std::string& text) {
  DesktopEntries::Entry entry;
  entry.identifier = identifier;
  bool inMainGroup = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline keeps the '\r' of a CRLF line; with it "[Desktop Entry]" would not match and the
    // whole group would be passed over.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Any other group header ends the main group, so a Name= under "[Desktop Action new]" does
      // not replace the application's name.
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup) continue;
    auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    std::string value = line.substr(equals + 1);
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    // The whole key must match: a translated "Name[de]" is passed over. When a key is repeated,
    // the last value stays.
    if (key == "Name") entry.name = value;
    if (key == "StartupWMClass") entry.windowClass = value;
    if (key == "MimeType") {
      entry.mimeTypes.clear();
      std::istringstream types(lower(value));
      for (std::string type; std::getline(types, type, ';');)
        if (!type.empty()) entry.mimeTypes.push_back(type);
    }
    if (key == "Hidden" && value == "true") return std::nullopt;
  }
  if (entry.name.empty()) return std::nullopt;
  return entry;
}

}  // namespace

std::vector<std::string> DesktopEntries::foldersFromEnvironment() {
  std::vector<std::string> folders;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME counts as unset and HOME is used; relative parts of XDG_DATA_DIRS are
  // dropped below in the same way.
  if (dataHome && *dataHome == '/') {
    folders.push_back(std::string(dataHome) + "/applications");
  } else if (home && *home) {
    folders.push_back(std::string(home) + "/.local/share/applications");
  }
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
  std::istringstream parts(dirs);
  for (std::string dir; std::getline(parts, dir, ':');)
    if (!dir.empty() && dir[0] == '/') folders.push_back(dir + "/applications");
  return folders;
}

void DesktopEntries::load() const {
  // Set before reading, so folders that cannot be opened are not tried again on each lookup.
  loaded_ = true;
  std::set<std::string> seen;
  for (const auto& folder : folders_) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) continue;
    auto entries = listFolderSorted(dir.get());
    if (!entries) continue;
    for (const FolderEntry& entry : *entries) {
      const std::string& name = entry.raw;
      // The name must be longer than the 8 characters of ".desktop", or the identifier would be
      // empty.
      if (name.size() <= 8 || name.compare(name.size() - 8, 8, ".desktop") != 0) continue;
      // The identifier is marked as seen before the file is read, so a user's entry with
      // Hidden=true, though not listed itself, still hides the system's entry of that name.
      std::string identifier = name.substr(0, name.size() - 8);
      // An earlier folder's entry hides a later one of the same name.
      if (!seen.insert(identifier).second) continue;
      auto text = readRegularFileAt(dir.get(), name, entryCap);
      if (!text) continue;
      if (auto entry = parseEntry(identifier, *text)) entries_.push_back(std::move(*entry));
    }
  }
}

const std::vector<DesktopEntries::Entry>& DesktopEntries::all() const {
  if (!loaded_) load();
  return entries_;
}

std::optional<DesktopEntries::Entry> DesktopEntries::withIdentifier(std::string_view identifier) const {
  for (const auto& entry : all())
    if (entry.identifier == identifier) return entry;
  return std::nullopt;
}

std::optional<DesktopEntries::Entry> DesktopEntries::forWindow(std::string_view windowClass,
                                                               std::string_view instanceName) const {
  if (!loaded_) load();
  if (windowClass.empty() && instanceName.empty()) return std::nullopt;
  // A full pass of its own, so a StartupWMClass match in the last folder still beats a file name
  // match in the first.
  for (const auto& entry : entries_)
    if (!entry.windowClass.empty() && entry.windowClass == windowClass) return entry;
  const std::string byClass = lower(windowClass);
  const std::string byInstance = lower(instanceName);
  // Class and instance name rank equally here: the first entry in folder order that matches either
  // is returned.
  for (const auto& entry : entries_) {
    const std::string identifier = lower(entry.identifier);
    if ((!byClass.empty() && identifier == byClass) || (!byInstance.empty() && identifier == byInstance)) return entry;
  }
  return std::nullopt;
}

}  // namespace wf
