/*
 * Keeps one keymap file per process, headed by a line naming its owner and display, so that a
 * later process can find the files whose owner is gone. save() writes that line with header(), and
 * leftBehind() reads it back with parse(), so the two formats must change together. An owner is a
 * process id plus a start time, because the system reuses ids. The file name holds the id alone,
 * so save() replaces a file left under the same id; leftBehind() must run before it to see that
 * one.
 */
#include "platform/linux/saved_keymaps.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/base/files.h"

namespace wf {
namespace {

constexpr const char* prefix = "keymap-";
constexpr const char* suffix = ".xkb";
constexpr std::size_t keymapCap = 8u << 20;

// Field 22 of /proc/<pid>/stat, after the parenthesised command name
// (which may itself hold spaces and parentheses).
std::optional<unsigned long long> startTimeOf(pid_t pid) {
  auto stat = readFileCapped("/proc/" + std::to_string(pid) + "/stat", 4096);
  if (!stat) return std::nullopt;
  // The last parenthesis ends the name: in "42 (a) b) S 1" the name is "a) b".
  auto close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  unsigned long long start = 0;
  // After ") ": state (3), then fields 4..21, then starttime (22).
  if (std::sscanf(stat->c_str() + close + 1,
                  " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &start) != 1)
    return std::nullopt;
  return start;
}

std::string header(const ProcessIdentity& owner, const std::string& display) {
  return "// Wrenfold keymap: pid " + std::to_string(owner.pid) + " start " + std::to_string(owner.startTime) +
         " display " + display + "\n";
}

std::optional<SavedKeymaps::Saved> parse(const std::string& path, std::string text) {
  auto end = text.find('\n');
  if (end == std::string::npos) return std::nullopt;
  long long pid = 0;
  unsigned long long start = 0;
  char display[256] = {};
  if (std::sscanf(text.c_str(), "// Wrenfold keymap: pid %lld start %llu display %255s", &pid, &start, display) != 3)
    return std::nullopt;
  SavedKeymaps::Saved saved;
  saved.path = path;
  saved.owner = {static_cast<pid_t>(pid), start};
  saved.display = display;
  saved.keymap = text.substr(end + 1);
  return saved;
}

}  // namespace

ProcessIdentity ProcessIdentity::current() {
  const pid_t pid = ::getpid();
  return {pid, startTimeOf(pid).value_or(0)};
}

bool ProcessIdentity::isRunning(const ProcessIdentity& identity) {
  // kill() takes 0 and negative ids as groups of processes, which could make such an owner look
  // alive.
  if (identity.pid <= 0) return false;
  // An id now held by another process shows a different start time, so the old owner counts as
  // gone.
  if (auto start = startTimeOf(identity.pid)) return *start == identity.startTime;
  // No /proc: the process id alone.
  return ::kill(identity.pid, 0) == 0 || errno == EPERM;
}

// Drops the screen number: ":0.1" and ":0" both give ":0". The dot is sought after the last colon,
// so dots in a host name stay; a name without a colon is returned whole.
std::string SavedKeymaps::displayKey(const std::string& display) {
  auto colon = display.rfind(':');
  if (colon == std::string::npos) return display;
  auto dot = display.find('.', colon);
  return dot == std::string::npos ? display : display.substr(0, dot);
}

std::string SavedKeymaps::ownPath() const {
  return folder_ + "/" + prefix + std::to_string(self_.pid) + suffix;
}

std::expected<std::string, SystemError> SavedKeymaps::save(const std::string& display, const std::string& keymap) {
  if (auto made = ensurePrivateFolder(folder_); !made) return std::unexpected(made.error());
  const std::string path = ownPath();
  if (auto written = writeFileAtomically(path, header(self_, displayKey(display)) + keymap, 0600); !written)
    return std::unexpected(written.error());
  return path;
}

std::vector<SavedKeymaps::Saved> SavedKeymaps::leftBehind(const std::string& display) const {
  std::vector<Saved> result;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder_.c_str()), ::closedir);
  if (!dir) return result;
  const std::string key = displayKey(display);
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.rfind(prefix, 0) != 0 || name.size() <= std::string(suffix).size() ||
        name.compare(name.size() - std::string(suffix).size(), std::string::npos, suffix) != 0)
      continue;
    auto text = readRegularFileAt(::dirfd(dir.get()), name, keymapCap);
    if (!text) continue;
    auto saved = parse(folder_ + "/" + name, std::move(*text));
    if (!saved || saved->display != key) continue;
    if (saved->owner == self_) continue;
    // With our id but another start time, the owner was an earlier process, so there is no need to
    // ask whether it runs.
    if (saved->owner.pid != self_.pid && isRunning_(saved->owner)) continue;
    result.push_back(std::move(*saved));
  }
  return result;
}

void SavedKeymaps::remove(const std::string& path) const { ::unlink(path.c_str()); }

}  // namespace wf
