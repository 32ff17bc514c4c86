#pragma once
// The Caps Lock key's definitions saved before it was remapped (the part of
// the keymap the remap changes), one file per process in a private folder
// (under $XDG_RUNTIME_DIR, which the session empties at log-out):
// "caps-lock-<pid>", whose first line names the owner (process id and
// start time, so a reused process id does not pass for the owner) and the
// display. A definition whose owner no longer runs was left behind by a
// crash; the next start restores it before remapping again, so Caps Lock
// never stays remapped.
#include <sys/types.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"

namespace wf {

// A process, told apart from a later one that reuses its id.
struct ProcessIdentity {
  pid_t pid = 0;
  unsigned long long startTime = 0;  // clock ticks after boot, from /proc
  friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;

  // What /proc/<pid>/stat tells of a process: its state letter and start
  // time.
  struct Stat {
    char state = 0;
    unsigned long long startTime = 0;
  };
  // Absent when the text is not a stat line.
  static std::optional<Stat> parseStat(std::string_view text);

  static ProcessIdentity current();
  // Whether a process with this id and start time runs. One that has ended
  // but is not yet reaped (a zombie) or is being torn down does not: its
  // keymap is left behind all the same.
  static bool isRunning(const ProcessIdentity& identity);
  // The same, for what /proc says of the process with this id.
  bool isRunningAccordingTo(const Stat& stat) const;
};

class SavedCapsLockKeys {
 public:
  struct Saved {
    std::string path;
    ProcessIdentity owner;
    std::string display;
    std::string contents;
    friend bool operator==(const Saved&, const Saved&) = default;
  };
  using IsRunning = std::function<bool(const ProcessIdentity&)>;

  SavedCapsLockKeys(std::string folder, ProcessIdentity self, IsRunning isRunning = ProcessIdentity::isRunning)
      : folder_(std::move(folder)), self_(self), isRunning_(std::move(isRunning)) {}

  const std::string& folder() const { return folder_; }

  // Saves this process's `contents` for `display` (replacing its earlier
  // ones), 0600 in a 0700 folder; returns the file's path.
  [[nodiscard]] std::expected<std::string, SystemError> save(const std::string& display, const std::string& contents);

  // What was saved for `display` by processes that no longer run (this
  // process's own file counts when it is from an earlier process with our
  // id), by file name.
  std::vector<Saved> leftBehind(const std::string& display) const;

  // This process's file.
  std::string ownPath() const;
  void remove(const std::string& path) const;

  // The display names ":1" and ":1.0" are one display.
  static std::string displayKey(const std::string& display);

 private:
  std::string folder_;
  ProcessIdentity self_;
  IsRunning isRunning_;
};

}  // namespace wf
