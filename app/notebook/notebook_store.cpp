#include "app/notebook/notebook_store.h"

#include <fcntl.h>

#include <algorithm>

#include "platform/base/diagnostics.h"
#include "platform/base/text.h"

namespace wf {

NotebookStore::NotebookStore(Services services, std::optional<std::string> directory,
                             std::optional<std::vector<std::string>> mergeSources)
    : services_(services),
      directory_(directory ? std::move(*directory) : defaultDirectory(services.paths)),
      filePath_(siblingPath(NotebookFile::fileName)),
      dateKeyFormatter_(DateFormat::fromPattern("yyyy-MM-dd", services.timeZone, Locale::posix())),
      dayTitleFormatter_(
          DateFormat::fromStyles(DateStyle::medium, DateStyle::none, services.timeZone, services.displayLocale)) {
  // A folder that cannot be made shows up as failed saves, each with its line.
  (void)ensurePrivateFolder(directory_);
  unionMerge(mergeSources);
  load();
}

std::string NotebookStore::defaultDirectory(const Paths& paths) { return paths.groupContainer(); }

// ---- Changes --------------------------------------------------------------------

NotebookStore::SaveResult NotebookStore::commit(NotebookDays updated) {
  // The notebook on screen must not show a change that is not on disk: a
  // failed save leaves the entries as the file still holds them and tells the
  // caller, and no observer ever sees the change come and go.
  if (auto saved = save(updated); !saved) return saved;
  entries_.set(std::move(updated));
  return {};
}

NotebookStore::SaveResult NotebookStore::addEntry(std::string text, std::optional<std::string> userComment,
                                                  bool isHighlighted, std::optional<NoteSource> source) {
  return appendEntry(NotebookEntry{
      .id = Uuid::random(),
      .text = std::move(text),
      .userComment = std::move(userComment),
      .timestamp = services_.clock.now(),
      .isHighlighted = isHighlighted,
      .source = std::move(source),
  });
}

NotebookStore::SaveResult NotebookStore::appendEntry(NotebookEntry entry) {
  NotebookDays updated = entries_.value();
  updated[dayKey(entry.timestamp)].push_back(std::move(entry));
  return commit(std::move(updated));
}

NotebookStore::SaveResult NotebookStore::toggleHighlight(const Uuid& id) {
  for (const auto& [day, entries] : entries_.value()) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].id != id) continue;
      NotebookDays updated = entries_.value();
      auto& entry = updated.find(day)->second[i];
      entry.isHighlighted = !entry.isHighlighted;
      return commit(std::move(updated));
    }
  }
  return {};
}

NotebookStore::SaveResult NotebookStore::deleteEntry(const Uuid& id) {
  for (const auto& [day, entries] : entries_.value()) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].id != id) continue;
      NotebookDays updated = entries_.value();
      auto emptied = updated.find(day);
      emptied->second.erase(emptied->second.begin() + static_cast<std::ptrdiff_t>(i));
      // A day left without entries goes with its last entry, in the same change.
      if (emptied->second.empty()) updated.erase(emptied);
      return commit(std::move(updated));
    }
  }
  return {};
}

// ---- Reading --------------------------------------------------------------------

std::vector<NotebookEntry> NotebookStore::todayEntries() const {
  return entriesForDay(dayKey(services_.clock.now()));
}

std::vector<std::string> NotebookStore::sortedDayKeys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_->size());
  for (const auto& [key, entries] : entries_.value()) keys.push_back(key);
  std::stable_sort(keys.begin(), keys.end(), CanonicalLess{});
  std::reverse(keys.begin(), keys.end());
  return keys;
}

std::vector<NotebookEntry> NotebookStore::entriesForDay(std::string_view dayKey) const {
  auto day = entries_->find(std::string(dayKey));
  if (day == entries_->end()) return {};
  return day->second;
}

std::string NotebookStore::dayTitle(std::string_view dayKey) const {
  auto date = dateKeyFormatter_.parse(dayKey);
  if (!date) return std::string(dayKey);
  return dayTitleFormatter_.format(*date);
}

// ---- Files ----------------------------------------------------------------------

NotebookStore::SaveError NotebookStore::refusal() const {
  return SaveError{SaveError::Kind::refused,
                   "The notebook file could not be read and stays where it is; it is not replaced."};
}

void NotebookStore::load() {
  std::string bytes;
  auto days = NotebookFile::read(filePath_, &bytes);
  if (days) {
    entries_.set(std::move(*days));
    writeBackup(bytes);
    return;
  }
  using Kind = NotebookFile::ReadFailure::Kind;
  switch (days.error().kind) {
    case Kind::absent:
      return;
    case Kind::damaged:
      logLine("Notebook load failed: " + days.error().description());
      if (!quarantine()) savesRefused_ = true;
      return;
    case Kind::unreadable:
      // Nothing is known about what the file holds, so it is neither moved
      // nor replaced.
      logLine("Notebook load failed: " + days.error().description());
      savesRefused_ = true;
      return;
  }
}

NotebookStore::SaveResult NotebookStore::save(const NotebookDays& days) {
  auto fail = [](SaveError error) -> SaveResult {
    logLine("Notebook save failed: " + error.description());
    return std::unexpected(std::move(error));
  };
  if (savesRefused_) return fail(refusal());
  // Saved without a record of the merge, this change could be undone by the
  // merge running again at the next start.
  if (mergeUnrecorded_ && !recordMerge())
    return fail(SaveError{SaveError::Kind::refused,
                          "The merge of earlier notebooks could not be recorded, so changes are not saved yet."});
  auto bytes = NotebookFile::encode(days);
  if (!bytes) return fail(SaveError{SaveError::Kind::encoding, bytes.error().description()});
  auto written = writeFileAtomically(filePath_, *bytes, NotebookFile::mode, services_.fileOps);
  if (!written) return fail(SaveError{SaveError::Kind::writing, written.error().description()});
  services_.widgetCenter.reloadAllTimelines();
  return {};
}

void NotebookStore::writeBackup(std::string_view bytes) {
  // Written whole, so a failed copy keeps the previous backup rather than
  // leaving none; failures are of no concern to the notebook itself.
  (void)writeFileAtomically(siblingPath(NotebookFile::backupName), bytes, NotebookFile::mode, services_.fileOps);
}

bool NotebookStore::quarantine() {
  // Stamps sort by time whatever the user's locale.
  std::string stamp = formatDate(services_.clock.now(), "yyyy-MM-dd-HHmmss", services_.timeZone, Locale::posix());
  std::string name = "notebook.corrupt-" + stamp + "-" + Uuid::random().string().substr(0, 8) + ".json";
  bool moved =
      services_.fileOps.renameat(AT_FDCWD, filePath_.c_str(), AT_FDCWD, siblingPath(name).c_str()) == 0;
  // Printed after the attempt whether or not the move worked, as this line
  // always has been: it names the attempt, and a move that failed shows up
  // as refused saves with lines of their own.
  logLine("Quarantined unreadable notebook to " + name);
  return moved;
}

}  // namespace wf
