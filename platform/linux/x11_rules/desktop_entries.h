#pragma once
// The installed applications' desktop files, for naming the application of
// a window and for finding the applications of a MIME type (SchemeHandlers):
// for a window, the entry whose StartupWMClass is the window's class, else the
// one whose file name (without ".desktop") is the class or the instance
// name, compared without regard to case. Folders are searched in the order
// given (the XDG order: the user's own first), the first match wins, and
// hidden entries (Hidden=true) are skipped. Read once, on first use.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class DesktopEntries {
 public:
  struct Entry {
    std::string identifier;  // the file name without ".desktop"
    std::string name;        // Name= of [Desktop Entry]
    std::string windowClass; // StartupWMClass=, may be empty
    std::vector<std::string> mimeTypes;  // MimeType=, in lower case
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  explicit DesktopEntries(std::vector<std::string> applicationFolders) : folders_(std::move(applicationFolders)) {}

  // $XDG_DATA_HOME/applications (else ~/.local/share/applications), then
  // each of $XDG_DATA_DIRS (else /usr/local/share:/usr/share) + /applications.
  static std::vector<std::string> foldersFromEnvironment();

  std::optional<Entry> forWindow(std::string_view windowClass, std::string_view instanceName) const;
  // The installed entry of that file name (without ".desktop").
  std::optional<Entry> withIdentifier(std::string_view identifier) const;
  // Every installed entry, the folders' order kept.
  const std::vector<Entry>& all() const;

 private:
  void load() const;
  std::vector<std::string> folders_;
  mutable bool loaded_ = false;
  mutable std::vector<Entry> entries_;
};

}  // namespace wf
