#pragma once
// What the notebook's tests share: a store set up in a temporary home with
// fakes for every seam, file calls that fail on request, and small readers
// of the folder.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/notebook/notebook_store.h"
#include "platform/base/calendar.h"
#include "platform/fake/fake_widget_center.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/file_checks.h"
#include "tests/support/temp_dir.h"

namespace wf::test {

// File calls that behave like the real ones until a rule says otherwise.
class ScriptedFileOps : public FileWriteOps {
 public:
  enum class Call { openat, write, fsync, fchmod, close, renameat, unlinkat };
  // Return false to let the call through; true to fail it with `error`.
  using Rule = std::function<bool(Call call, const std::string& detail)>;

  void failWhen(Rule rule, int error = EIO) {
    rule_ = std::move(rule);
    error_ = error;
  }
  void failCall(Call which, int error = EIO) {
    failWhen([which](Call call, const std::string&) { return call == which; }, error);
  }
  void clear() { rule_ = nullptr; }
  // Every call made, with its path where it has one.
  std::vector<std::pair<Call, std::string>> calls;

  int openat(int dirfd, const char* path, int flags, mode_t mode) override {
    if (blocked(Call::openat, path)) return -1;
    return FileWriteOps::openat(dirfd, path, flags, mode);
  }
  ssize_t write(int fd, const void* data, size_t size) override {
    if (blocked(Call::write, "")) return -1;
    return FileWriteOps::write(fd, data, size);
  }
  int fsync(int fd) override { return blocked(Call::fsync, "") ? -1 : FileWriteOps::fsync(fd); }
  int fchmod(int fd, mode_t mode) override { return blocked(Call::fchmod, "") ? -1 : FileWriteOps::fchmod(fd, mode); }
  int close(int fd) override {
    // The descriptor is closed even when the call reports failure, as close does.
    bool fail = blocked(Call::close, "");
    int result = FileWriteOps::close(fd);
    return fail ? -1 : result;
  }
  int renameat(int fromDir, const char* from, int toDir, const char* to) override {
    if (blocked(Call::renameat, to)) return -1;
    return FileWriteOps::renameat(fromDir, from, toDir, to);
  }
  int unlinkat(int dirfd, const char* path, int flags) override {
    if (blocked(Call::unlinkat, path)) return -1;
    return FileWriteOps::unlinkat(dirfd, path, flags);
  }

 private:
  bool blocked(Call call, const std::string& detail) {
    calls.emplace_back(call, detail);
    if (rule_ && rule_(call, detail)) {
      errno = error_;
      return true;
    }
    return false;
  }
  Rule rule_;
  int error_ = EIO;
};

inline const TimeZone& berlin() {
  static const TimeZone zone = *TimeZone::named("Europe/Berlin");
  return zone;
}

// A local time in Berlin.
inline Date berlinTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return *Calendar::gregorian(berlin()).date(year, month, day, hour, minute, second);
}

// A home folder in a short temporary folder, the seams' fakes, and a store
// made on request in the default notebook directory (or a given one).
struct NotebookHarness {
  TempDir home;
  Paths paths = Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home.path();
    return std::nullopt;
  });
  InMemoryUserDefaults defaults;
  FakeWidgetCenter widgets;
  ManualScheduler clock{berlinTime(2026, 3, 14, 9, 30, 5)};
  ScriptedFileOps ops;
  std::string displayLocale = "en_US";

  // The merge is done unless a test says otherwise.
  NotebookHarness() { defaults.setInteger(NotebookStore::mergeVersionKey, 2); }

  std::string directory() const { return NotebookStore::defaultDirectory(paths); }
  std::string notebookPath() const { return directory() + "/notebook.json"; }
  std::string backupPath() const { return directory() + "/notebook.backup.json"; }

  std::unique_ptr<NotebookStore> makeStore(std::optional<std::string> directory = std::nullopt,
                                           std::optional<std::vector<std::string>> mergeSources = std::nullopt) {
    return std::make_unique<NotebookStore>(
        NotebookStore::Services{
            .defaults = defaults,
            .widgetCenter = widgets,
            .clock = clock,
            .paths = paths,
            .timeZone = berlin(),
            .displayLocale = Locale(displayLocale),
            .fileOps = ops,
        },
        std::move(directory), std::move(mergeSources));
  }

  // Writes a file in the notebook directory.
  std::string writeNotebookFile(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories(directory());
    std::string path = directory() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
  }

  // File names in the notebook directory, sorted.
  std::vector<std::string> directoryListing() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(directory(), ec)) {
      names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> quarantinedFiles() const {
    std::vector<std::string> names;
    for (const auto& name : directoryListing()) {
      if (name.starts_with("notebook.corrupt-")) names.push_back(name);
    }
    return names;
  }
};

// A notebook file's text for some entries, in the order given, under their
// Berlin day keys unless a key is given.
inline std::string entryJson(const std::string& id, const std::string& text, double timestamp,
                             const std::string& extra = "") {
  return R"({"id":")" + id + R"(","text":")" + text + R"(","timestamp":)" + std::to_string(timestamp) + extra + "}";
}

inline std::vector<std::string> idsOf(const std::vector<NotebookEntry>& entries) {
  std::vector<std::string> ids;
  for (const auto& entry : entries) ids.push_back(entry.id.string());
  return ids;
}

inline std::vector<std::string> textsOf(const std::vector<NotebookEntry>& entries) {
  std::vector<std::string> texts;
  for (const auto& entry : entries) texts.push_back(entry.text);
  return texts;
}

inline std::vector<std::string> allTexts(const NotebookDays& days) {
  std::vector<std::string> texts;
  for (const auto& [key, entries] : days) {
    for (const auto& entry : entries) texts.push_back(entry.text);
  }
  return texts;
}

}  // namespace wf::test
