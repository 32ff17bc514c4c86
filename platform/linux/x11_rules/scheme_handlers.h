#pragma once
// Whether the desktop has an application for an address's scheme, asked of
// its MIME database as the XDG MIME applications rules read it, for the
// type "x-scheme-handler/<scheme>" (or for a file's MIME type). An application counts when its desktop
// file is installed (the first of its name across the application folders,
// not hidden) and either a mimeapps.list names it for the type under
// [Default Applications] or [Added Associations], or its own MimeType=
// lists the type and no mimeapps.list takes that back under [Removed
// Associations]. Schemes and types compare without regard to case.
//
// The files are read at each question: an application installed while we
// run counts at once.
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class SchemeHandlers {
 public:
  struct Places {
    // The mimeapps.list files, most important first.
    std::vector<std::string> listFiles;
    // The desktop files' folders, most important first.
    std::vector<std::string> applicationFolders;
  };

  explicit SchemeHandlers(Places places) : places_(std::move(places)) {}

  // For each desktop of $XDG_CURRENT_DESKTOP "<desktop>-mimeapps.list",
  // then "mimeapps.list", in $XDG_CONFIG_HOME, each of $XDG_CONFIG_DIRS
  // (else /etc/xdg), $XDG_DATA_HOME/applications and each of
  // $XDG_DATA_DIRS/applications; the application folders of
  // DesktopEntries.
  static Places placesFromEnvironment();

  // Whether an application handles the MIME type: "x-scheme-handler/<scheme>"
  // for a scheme, or a file's type ("text/html"), by its own applications,
  // not those of the types it is a kind of.
  bool hasHandlerForType(std::string_view mimeType) const;

 private:
  Places places_;
};

}  // namespace wf
