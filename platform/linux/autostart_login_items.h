#pragma once
// Login items as the freedesktop autostart convention has them: a desktop
// entry "wrenfold.desktop" in the user's autostart folder
// (${XDG_CONFIG_HOME:-~/.config}/autostart) starts the program at login.
//
// Only our own entry counts: a regular file (not a link) that carries our
// marker line. An entry the desktop's own settings switched off
// ("Hidden=true" or "X-GNOME-Autostart-enabled=false") is not registered.
// Unregistering removes our entry and leaves anyone else's file alone.
#include <optional>
#include <string>

#include "platform/login_items.h"

namespace wf {

class AutostartLoginItems final : public LoginItems {
 public:
  static constexpr const char* entryName = "wrenfold.desktop";
  static constexpr const char* markerLine = "X-Wrenfold-LoginItem=com.wrenfold.app";

  // `autostartFolder`: where entries go; `executablePath`: the program the
  // entry starts (absolute).
  AutostartLoginItems(std::string autostartFolder, std::string executablePath);

  bool isRegistered() const override;
  [[nodiscard]] std::expected<void, SystemError> registerApplication() override;
  [[nodiscard]] std::expected<void, SystemError> unregisterApplication() override;

  std::string entryPath() const { return folder_ + "/" + entryName; }
  // The entry's text; EINVAL when the path cannot be written into an Exec
  // line (it holds a line break).
  [[nodiscard]] static std::expected<std::string, SystemError> entryText(const std::string& executablePath);
  // The path as one argument of an Exec line: quoted when it holds a
  // reserved character, with the quoting and the string escapes the
  // desktop entry format asks for.
  static std::string execArgument(const std::string& path);

 private:
  // The entry when it is a regular file of ours; none otherwise.
  std::optional<std::string> ownEntry() const;

  std::string folder_;
  std::string executablePath_;
};

}  // namespace wf
