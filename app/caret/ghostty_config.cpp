#include "app/caret/ghostty_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/caret/ghostty_theme_file.h"
#include "platform/base/file_path.h"
#include "platform/base/files.h"
#include "platform/base/paths.h"
#include "platform/base/text.h"

extern char** environ;

namespace wf {

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool isFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The path with every symbolic link resolved; the path itself when that
// fails (it went away meanwhile).
std::string resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

std::optional<std::string> lookUp(const GhosttyConfig::Environment& environment, const std::string& name) {
  auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

// $GHOSTTY_RESOURCES_DIR, else share/ghostty beside the ghostty on PATH.
std::optional<std::string> ghosttyResources(const GhosttyConfig::Environment& environment) {
  if (auto dir = lookUp(environment, "GHOSTTY_RESOURCES_DIR"); dir && dir->starts_with('/')) return *dir;
  auto path = lookUp(environment, "PATH");
  if (!path) return std::nullopt;
  for (std::string_view entry : splitOn(*path, ":")) {
    if (!entry.starts_with('/')) continue;  // a relative entry would depend on our working folder
    std::string program = joinPath(entry, "ghostty");
    if (!isExecutableFile(program)) continue;
    std::string binFolder = parentFolder(resolved(program));
    return joinPath(parentFolder(binFolder), "share/ghostty");
  }
  return std::nullopt;
}

}  // namespace

GhosttyConfig GhosttyConfig::current() {
  Environment environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    auto equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    environment.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
  }
  return fromEnvironment(Paths::fromProcessEnvironment().home(), std::move(environment));
}

GhosttyConfig GhosttyConfig::fromEnvironment(std::string home, Environment environment) {
  GhosttyConfig config;
  config.appResources = ghosttyResources(environment);
  config.home = std::move(home);
  config.environment = std::move(environment);
  return config;
}

bool GhosttyConfig::isOutsideSandbox() { return std::getenv("APP_SANDBOX_CONTAINER_ID") == nullptr; }

bool GhosttyConfig::isOutsideSandbox(const Environment& environment) {
  return !environment.contains("APP_SANDBOX_CONTAINER_ID");
}

std::vector<std::string> GhosttyConfig::configDirectories() const {
  // The configuration home by the same rule as our own folders.
  Paths paths = Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home;
    return lookUp(environment, name);
  });
  return {joinPath(paths.configHome(), "ghostty")};
}

std::vector<std::string> GhosttyConfig::configFiles() const {
  std::vector<std::string> files;
  for (const auto& folder : configDirectories()) {
    files.push_back(joinPath(folder, "config"));
    files.push_back(joinPath(folder, "config.ghostty"));
  }
  return files;
}

std::optional<std::string> GhosttyConfig::themeName(std::string_view text) {
  std::optional<std::string> value;
  for (auto& pair : parseConfigLines(text))
    if (pair.key == "theme") value = std::move(pair.value);
  if (!value || value->empty()) return std::nullopt;

  std::optional<std::string> light, dark;
  for (std::string_view piece : splitOn(*value, ",")) {
    if (piece.empty()) continue;
    piece = trimSpacesAndTabs(piece);
    auto colon = piece.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view word = piece.substr(0, colon);
    std::string name(piece.substr(colon + 1));
    if (word == "light") light = std::move(name);
    if (word == "dark") dark = std::move(name);
  }
  if (dark) return dark;
  if (light) return light;
  return value;
}

std::optional<std::string> GhosttyConfig::themePath(std::string_view name) const {
  if (name.starts_with('/') || name.starts_with("~/")) {
    std::string candidate = name.starts_with("~/") ? joinPath(home, name.substr(2)) : std::string(name);
    if (exists(candidate)) return candidate;
    return std::nullopt;
  }
  std::vector<std::string> folders;
  for (const auto& folder : configDirectories()) folders.push_back(joinPath(folder, "themes"));
  if (appResources) folders.push_back(joinPath(*appResources, "themes"));
  for (const auto& folder : folders) {
    std::string candidate = joinPath(folder, name);
    if (exists(candidate)) return candidate;
  }
  return std::nullopt;
}

GhosttyConfig::LoadedTheme GhosttyConfig::loadTheme() const {
  std::string joined;
  bool first = true;
  for (const auto& file : configFiles()) {
    auto text = readFileCapped(file, configFileCap);
    if (!text || !isValidUtf8(*text)) continue;
    if (!first) joined += '\n';
    joined += *text;
    first = false;
  }

  auto own = GhosttyThemeFile::read(joined, std::string(ownColoursName));
  auto theme = themeName(joined);
  if (!theme) {
    if (own && own->accent()) return {std::move(own), std::nullopt};
    return {};
  }

  auto file = themePath(*theme);
  if (!file) return {};
  auto bytes = readFileCapped(*file, themeFileCap);
  if (!bytes) return {};
  auto scheme = TerminalScheme::load(*bytes, lastPathComponent(*file));
  if (!scheme) return {};
  // Named after the theme as the configuration gives it (a theme found in a
  // themes folder may be a link to a file of another name), by the same
  // rule as a scheme file imported directly.
  scheme->name = schemeNameForFile(lastPathComponent(*theme));
  if (own) {
    for (const auto& [index, colour] : own->palette) scheme->palette[index] = colour;
    if (own->background) scheme->background = own->background;
    if (own->foreground) scheme->foreground = own->foreground;
  }
  return {std::move(*scheme), std::move(file)};
}

std::vector<std::string> GhosttyConfig::foldersToWatch(const std::optional<std::string>& themeFile) const {
  std::vector<std::string> folders;
  for (const auto& folder : configDirectories()) {
    if (!exists(folder)) continue;
    folders.push_back(folder);
    // Watches do not reach into sub-folders, so the themes folder is
    // listed itself: a theme added there later is then noticed.
    if (std::string themes = joinPath(folder, "themes"); isFolder(themes)) folders.push_back(themes);
  }
  std::vector<std::string> files;
  for (const auto& file : configFiles())
    if (exists(file)) files.push_back(file);
  if (themeFile) files.push_back(*themeFile);
  for (const auto& file : files) folders.push_back(parentFolder(resolved(file)));

  for (auto& folder : folders) folder = resolved(folder);
  // Plain string order; byte order only between canonically equal paths,
  // which are different folders here.
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    auto order = canonicalCompare(a, b);
    return order != 0 ? order < 0 : a < b;
  });
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  return folders;
}

}  // namespace wf
