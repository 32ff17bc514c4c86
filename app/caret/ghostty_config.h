#pragma once
// Where Ghostty, an outside terminal program, keeps its configuration and
// themes, and which theme its configuration names. Nothing here writes to
// Ghostty's files.
//
// On this system Ghostty's configuration folder is
// ${XDG_CONFIG_HOME:-$HOME/.config}/ghostty (XDG_CONFIG_HOME counts only
// when it holds an absolute path, as everywhere else here), holding
// "config" and "config.ghostty". Its own themes are in "themes" inside its
// resources folder: $GHOSTTY_RESOURCES_DIR, else "share/ghostty" beside the
// "ghostty" program found on PATH (bin/ghostty -> share/ghostty, symbolic
// links of the program resolved).
//
// Files are often symbolic links into a dotfiles folder: links are
// followed, but what they lead to must be a regular file, opened without
// blocking and read within a cap, so a theme line naming a pipe or a device
// cannot stall start-up.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/caret/terminal_scheme.h"

namespace wf {

struct GhosttyConfig {
  using Environment = std::map<std::string, std::string>;

  std::string home;
  Environment environment;
  // Ghostty's resources folder; none when Ghostty is not installed.
  std::optional<std::string> appResources;

  // Read caps of a configuration file and of a theme file.
  static constexpr std::size_t configFileCap = 1 << 20;
  static constexpr std::size_t themeFileCap = 256 << 10;
  // The scheme name of colours the configuration defines itself.
  static constexpr std::string_view ownColoursName = "Ghostty";

  // The current user's home, the process environment now, and where
  // Ghostty is installed now. Made afresh for every lookup, so installing
  // or moving Ghostty counts from the next one.
  static GhosttyConfig current();
  // The same for a given home and environment (appResources from the
  // environment's GHOSTTY_RESOURCES_DIR or PATH).
  static GhosttyConfig fromEnvironment(std::string home, Environment environment);

  // False when the process runs in an app sandbox (its environment has
  // APP_SANDBOX_CONTAINER_ID); following Ghostty is off there. The first
  // form reads the real process environment.
  static bool isOutsideSandbox();
  static bool isOutsideSandbox(const Environment& environment);

  // Ghostty's configuration folders, in the order their files are read.
  std::vector<std::string> configDirectories() const;
  // "config" then "config.ghostty" of each configuration folder.
  std::vector<std::string> configFiles() const;

  // The theme the configuration text names: the last "theme" line (an
  // empty value names none and cancels earlier lines); of a
  // "light:A,dark:B" value the dark name when there is one, else the light
  // one, else the whole value.
  static std::optional<std::string> themeName(std::string_view text);

  // The theme file of a name: a path ("/..." or "~/...") when something
  // exists there; otherwise the first of the configuration folders'
  // "themes" and then the resources' "themes" in which the name (a relative
  // path) exists. None when nothing is found.
  std::optional<std::string> themePath(std::string_view name) const;

  struct LoadedTheme {
    std::optional<TerminalScheme> scheme;
    // The theme file read, when a theme was named and found.
    std::optional<std::string> file;
    friend bool operator==(const LoadedTheme&, const LoadedTheme&) = default;
  };

  // One lookup: the configuration files (missing, unreadable or non-UTF-8
  // ones skipped) read as one text, later files overriding earlier ones.
  // With a theme named, its file loaded as a scheme named after the theme
  // text's last path component, with the configuration's own palette,
  // background and foreground laid over it; a theme that cannot be found
  // or read gives nothing (the configuration's own colours do not stand
  // in). Without a theme, the configuration's own colours named "Ghostty",
  // when they have an accent.
  LoadedTheme loadTheme() const;

  // The folders to watch for this configuration, each watched on its own:
  // the configuration folders that exist and the "themes" folder inside
  // each, the folders holding the existing configuration files and the
  // theme file (after resolving symbolic links), all resolved, without
  // duplicates, in ascending order.
  std::vector<std::string> foldersToWatch(const std::optional<std::string>& themeFile) const;
};

}  // namespace wf
