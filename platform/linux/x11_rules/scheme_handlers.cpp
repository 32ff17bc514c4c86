/*
 * Answers whether an installed application handles a MIME type by merging the user's and system's
 * mimeapps.list files with what the desktop entries declare. placesFromEnvironment works out which
 * files and folders to consult, and hasHandlerForType reads them afresh on every call. Each list
 * file passes through readList into one shared ListedApplications, so by the time entries are
 * matched it no longer matters which file a name came from. Names given in the lists are tried
 * first, and the entries' own declarations, less the removed ones, come second.
 */
#include "platform/linux/x11_rules/scheme_handlers.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/linux/x11_rules/desktop_entries.h"

namespace wf {
namespace {

constexpr std::size_t mimeAppsListCap = 1u << 20;

// The application names one group of a mimeapps.list gives `type`.
struct ListedApplications {
  std::vector<std::string> chosen;   // [Default Applications], [Added Associations]
  std::vector<std::string> removed;  // [Removed Associations]
};

// Appends to `listed`, so calling it once per file accumulates them all. `type` must already be
// lowercase, because only the key read from the file is lowercased here.
void readList(const std::string& text, const std::string& type, ListedApplications& listed) {
  enum class Group { other, chosen, removed } group = Group::other;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Files with CRLF endings leave a carriage return that would stop the exact group header
    // comparisons below from matching.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line == "[Default Applications]" || line == "[Added Associations]")
        group = Group::chosen;
      else if (line == "[Removed Associations]")
        group = Group::removed;
      else
        group = Group::other;
      continue;
    }
    if (group == Group::other) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (lowercased(trimSpacesAndTabs(std::string_view(line).substr(0, equals))) != type) continue;
    std::istringstream names(std::string(trimSpacesAndTabs(std::string_view(line).substr(equals + 1))));
    // Values are semicolon-separated, so "gone.desktop;chat.desktop;" gives two names; empty
    // pieces are dropped.
    for (std::string name; std::getline(names, name, ';');)
      if (!name.empty()) (group == Group::chosen ? listed.chosen : listed.removed).push_back(name);
  }
}

// "<identifier>.desktop" names the entry <identifier>.
std::string_view identifierOf(std::string_view desktopFile) {
  constexpr std::string_view suffix = ".desktop";
  if (desktopFile.ends_with(suffix)) desktopFile.remove_suffix(suffix.size());
  return desktopFile;
}

// An unset or empty variable takes the fallback. Relative paths are dropped, and a variable
// holding nothing else gives an empty list, not the fallback.
std::vector<std::string> pathList(const char* variable, std::string_view fallback) {
  const char* value = std::getenv(variable);
  std::istringstream parts(value && *value ? std::string(value) : std::string(fallback));
  std::vector<std::string> paths;
  for (std::string part; std::getline(parts, part, ':');)
    if (!part.empty() && part[0] == '/') paths.push_back(part);
  return paths;
}

// A relative value is ignored in favour of the folder under $HOME; the result is empty when HOME
// is missing too, and callers then skip the folder.
std::string homeFolder(const char* variable, std::string_view underHome) {
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/" + std::string(underHome);
  return {};
}

}  // namespace

SchemeHandlers::Places SchemeHandlers::placesFromEnvironment() {
  std::vector<std::string> folders;
  if (auto config = homeFolder("XDG_CONFIG_HOME", ".config"); !config.empty()) folders.push_back(config);
  for (auto& folder : pathList("XDG_CONFIG_DIRS", "/etc/xdg")) folders.push_back(folder);
  if (auto data = homeFolder("XDG_DATA_HOME", ".local/share"); !data.empty())
    folders.push_back(data + "/applications");
  for (auto& folder : pathList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    folders.push_back(folder + "/applications");
  std::vector<std::string> desktops;
  if (const char* current = std::getenv("XDG_CURRENT_DESKTOP")) {
    std::istringstream names(current);
    for (std::string name; std::getline(names, name, ':');)
      if (!name.empty()) desktops.push_back(lowercased(name));
  }
  Places places;
  for (const auto& folder : folders) {
    // With XDG_CURRENT_DESKTOP "ubuntu:GNOME", /etc/xdg yields ubuntu-mimeapps.list,
    // gnome-mimeapps.list, then mimeapps.list.
    for (const auto& desktop : desktops) places.listFiles.push_back(folder + "/" + desktop + "-mimeapps.list");
    places.listFiles.push_back(folder + "/mimeapps.list");
  }
  places.applicationFolders = DesktopEntries::foldersFromEnvironment();
  return places;
}

bool SchemeHandlers::hasHandlerForType(std::string_view mimeType) const {
  if (mimeType.empty()) return false;
  const std::string type = lowercased(mimeType);
  ListedApplications listed;
  for (const auto& path : places_.listFiles)
    if (auto text = readFileCapped(path, mimeAppsListCap)) readList(*text, type, listed);
  const DesktopEntries entries(places_.applicationFolders);
  // A listed name counts only if its entry is found, so a default that was uninstalled falls
  // through to the next name and then to the declarations. This runs before removals are looked
  // at, so a name both chosen and removed still counts.
  for (const auto& name : listed.chosen)
    if (entries.withIdentifier(identifierOf(name))) return true;
  // These views point into listed.removed, which must stay unchanged while the set is in use.
  std::set<std::string_view> removed;
  for (const auto& name : listed.removed) removed.insert(identifierOf(name));
  return std::ranges::any_of(entries.all(), [&](const DesktopEntries::Entry& entry) {
    return !removed.contains(entry.identifier) && std::ranges::find(entry.mimeTypes, type) != entry.mimeTypes.end();
  });
}

}  // namespace wf
