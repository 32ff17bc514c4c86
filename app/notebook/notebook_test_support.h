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

#include "app/notebook/notebook_search_texts.h"
#include "app/notebook/notebook_store.h"
#include "platform/base/calendar.h"
#include "platform/fake/fake_widget_center.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/file_checks.h"
#include "tests/support/scripted_file_ops.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zoned_dates.h"

namespace wf::test {

// Entry identifiers the notebook's tests share.
inline constexpr const char* entryIdA = "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11";
inline constexpr const char* entryIdB = "3F371127-B019-4006-84BB-D9EE98927E01";

inline const TimeZone& berlin() {
  static const TimeZone berlinZone = zone("Europe/Berlin");
  return berlinZone;
}

// A local time in Berlin.
inline Date berlinTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return at(berlin(), year, month, day, hour, minute, second);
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
  // Given to the stores made, when set.
  BackgroundQueues* background = nullptr;
  std::string displayLocale = "en_US";
  decltype(&NotebookEncoding::adopt) adopt = &NotebookEncoding::adopt;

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
            .adopt = adopt,
            .background = background,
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

// Each entry's folded search texts, day by day, as a comparable list.
inline std::vector<std::string> foldedTexts(const NotebookSearchTexts& texts, const NotebookDays& days) {
  std::vector<std::string> out;
  for (const auto& [key, entries] : days) {
    const auto* folded = texts.day(key);
    if (!folded) {
      out.push_back("no day " + key);
      continue;
    }
    out.push_back(key + " has " + std::to_string(folded->size()));
    for (const auto& entry : *folded)
      out.push_back(std::string(entry.folded) + "|" + std::to_string(entry.appName) + "|" + std::to_string(entry.url));
  }
  return out;
}

}  // namespace wf::test
