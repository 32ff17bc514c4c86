/*
 * Keeps a file of saved key definitions per process and finds the files whose owner is gone.
 * save() writes a header line with the owner and display ahead of the contents; leftBehind()
 * parses it back and drops the files of other displays, of this process and of owners that still
 * run. Whether an owner runs is by default judged by ProcessIdentity from the state and start time
 * in /proc. header() and parseSaved() both spell out the header format, so they have to change
 * together.
 */
#include "platform/linux/x11_rules/saved_caps_lock_keys.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/base/file_path.h"
#include "platform/base/files.h"
#include "platform/base/folder_listing.h"

namespace wf {
namespace {

constexpr const char* prefix = "caps-lock-";
constexpr std::size_t contentsCap = 64u << 10;

std::optional<ProcessIdentity::Stat> statOf(pid_t pid) {
  auto text = readFileCapped("/proc/" + std::to_string(pid) + "/stat", 4096);
  if (!text) return std::nullopt;
  return ProcessIdentity::parseStat(*text);
}

std::string header(const ProcessIdentity& owner, const std::string& display) {
  return "// Wrenfold Caps Lock key: pid " + std::to_string(owner.pid) + " start " + std::to_string(owner.startTime) +
         " display " + display + "\n";
}

std::optional<SavedCapsLockKeys::Saved> parseSaved(const std::string& path, std::string text) {
  auto end = text.find('\n');
  if (end == std::string::npos) return std::nullopt;
  long long pid = 0;
  unsigned long long start = 0;
  // Room for the 255 characters the format below allows and the terminating zero.
  char display[256] = {};
  if (std::sscanf(text.c_str(), "// Wrenfold Caps Lock key: pid %lld start %llu display %255s", &pid, &start, display) != 3)
    return std::nullopt;
  SavedCapsLockKeys::Saved saved;
  saved.path = path;
  saved.owner = {static_cast<pid_t>(pid), start};
  saved.display = display;
  // Everything after the first newline is kept unchanged, so the contents come back as they were
  // given to save().
  saved.contents = text.substr(end + 1);
  return saved;
}

}  // namespace

std::optional<ProcessIdentity::Stat> ProcessIdentity::parseStat(std::string_view text) {
  // The command name is parenthesised and may itself hold spaces and
  // parentheses: the fields start after the last ')'.
  const auto close = text.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string fields(text.substr(close + 1));
  // sscanf does not count the fields marked with *, so a full match gives 2; a line that ends
  // before field 22 gives 1 and is refused.
  Stat stat;
  // State (field 3), then fields 4 to 21, then the start time (22).
  if (std::sscanf(fields.c_str(),
                  " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &stat.state, &stat.startTime) != 2)
    return std::nullopt;
  return stat;
}

ProcessIdentity ProcessIdentity::current() {
  const pid_t pid = ::getpid();
  auto stat = statOf(pid);
  return {pid, stat ? stat->startTime : 0};
}

bool ProcessIdentity::isRunningAccordingTo(const Stat& stat) const {
  // Z: ended, waiting for its parent to reap it; X (x before Linux 3.13):
  // being torn down.
  if (stat.state == 'Z' || stat.state == 'X' || stat.state == 'x') return false;
  return stat.startTime == startTime;
}

bool ProcessIdentity::isRunning(const ProcessIdentity& identity) {
  // kill() takes 0 and negative ids as process groups, so they are turned away before it can be
  // reached.
  if (identity.pid <= 0) return false;
  // A process that is gone has no stat either and falls through to kill(), which then fails with
  // ESRCH: not running. EPERM means that it exists but may not be signalled.
  if (auto stat = statOf(identity.pid)) return identity.isRunningAccordingTo(*stat);
  // No /proc: the process id alone.
  return ::kill(identity.pid, 0) == 0 || errno == EPERM;
}

std::string SavedCapsLockKeys::displayKey(const std::string& display) {
  auto colon = display.rfind(':');
  if (colon == std::string::npos) return display;
  // The search starts at the last colon, so dots in a host name are left alone: "a.b:10.0" becomes
  // "a.b:10".
  auto dot = display.find('.', colon);
  return dot == std::string::npos ? display : display.substr(0, dot);
}

std::string SavedCapsLockKeys::ownPath() const {
  return joinPath(folder_, prefix + std::to_string(self_.pid));
}

std::expected<std::string, SystemError> SavedCapsLockKeys::save(const std::string& display, const std::string& contents) {
  if (auto made = ensurePrivateFolder(folder_); !made) return std::unexpected(made.error());
  const std::string path = ownPath();
  // The header holds the display's key, not the name as given: leftBehind() compares keys, so what
  // is saved for ":5.0" is found for ":5".
  if (auto written = writeFileAtomically(path, header(self_, displayKey(display)) + contents, 0600); !written)
    return std::unexpected(written.error());
  return path;
}

std::vector<SavedCapsLockKeys::Saved> SavedCapsLockKeys::leftBehind(const std::string& display) const {
  std::vector<Saved> result;
  UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be opened gives an empty result and no error, as when nothing was ever
  // saved.
  if (!folder) return result;
  auto entries = listFolderSorted(folder.get());
  if (!entries) return result;
  const std::string key = displayKey(display);
  for (const FolderEntry& entry : *entries) {
    const std::string& name = entry.raw;
    if (name.rfind(prefix, 0) != 0) continue;
    // Read through the open folder, so the file comes from the folder that was listed even if the
    // path has since changed.
    auto text = readRegularFileAt(folder.get(), name, contentsCap);
    if (!text) continue;
    auto saved = parseSaved(joinPath(folder_, name), std::move(*text));
    if (!saved || saved->display != key) continue;
    if (saved->owner == self_) continue;
    // This process holds its id now, so a file with the same id and another start time must be
    // from an ended one, and isRunning_ is not asked. With self {4242, 77}, a file of {4242, 12}
    // is left behind.
    if (saved->owner.pid != self_.pid && isRunning_(saved->owner)) continue;
    result.push_back(std::move(*saved));
  }
  // Paths are compared as text, so "caps-lock-10" comes before "caps-lock-9".
  std::sort(result.begin(), result.end(), [](const Saved& a, const Saved& b) { return a.path < b.path; });
  return result;
}

// The result is ignored: a file that is already gone is no error.
void SavedCapsLockKeys::remove(const std::string& path) const { ::unlink(path.c_str()); }

}  // namespace wf
