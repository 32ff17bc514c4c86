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
      dateKeyFormatter_(DateFormat::fromPattern("yyyy-MM-dd", services.timeZone, Locale::posix())) {
  // A folder that cannot be made shows up as failed saves, each with its line.
  (void)ensurePrivateFolder(directory_);
  unionMerge(mergeSources);
  load();
}

std::string NotebookStore::defaultDirectory(const Paths& paths) { return paths.groupContainer(); }

// ---- Changes --------------------------------------------------------------------

NotebookStore::SaveResult NotebookStore::commit(NotebookDays updated, const std::function<void(NotebookDays&)>& undo) {
  entries_.set(std::move(updated));
  auto saved = save();
  // The notebook on screen must not show a change that is not on disk: the
  // caller is told, and the entries become what the file still holds. Undoing
  // the one change (rather than keeping a copy of the whole notebook) keeps
  // the successful save, by far the common one, to a single copy.
  if (!saved) {
    NotebookDays restored = entries_.value();
    undo(restored);
    entries_.set(std::move(restored));
  }
  return saved;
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
  std::string key = dayKey(entry.timestamp);
  const bool dayExisted = entries_->contains(key);
  NotebookDays updated = entries_.value();
  updated[key].push_back(std::move(entry));
  return commit(std::move(updated), [&](NotebookDays& days) {
    auto day = days.find(key);
    day->second.pop_back();
    if (!dayExisted) days.erase(day);
  });
}

NotebookStore::SaveResult NotebookStore::toggleHighlight(const Uuid& id) {
  for (const auto& [day, entries] : entries_.value()) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].id != id) continue;
      const std::string key = day;
      NotebookDays updated = entries_.value();
      auto flip = [&](NotebookDays& days) {
        auto& entry = days.find(key)->second[i];
        entry.isHighlighted = !entry.isHighlighted;
      };
      flip(updated);
      return commit(std::move(updated), flip);
    }
  }
  return {};
}

NotebookStore::SaveResult NotebookStore::deleteEntry(const Uuid& id) {
  for (const auto& [day, entries] : entries_.value()) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].id != id) continue;
      const std::string key = day;
      const auto position = static_cast<std::ptrdiff_t>(i);
      NotebookEntry removed = entries[i];
      auto undo = [&](NotebookDays& days) {
        auto& day = days[key];
        day.insert(day.begin() + position, removed);
      };
      NotebookDays updated = entries_.value();
      auto day = updated.find(key);
      day->second.erase(day->second.begin() + position);
      if (!day->second.empty()) return commit(std::move(updated), undo);
      // The entry goes first and its emptied day after: two changes.
      entries_.set(updated);
      updated.erase(key);
      return commit(std::move(updated), undo);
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
  return DateFormat::fromStyles(DateStyle::medium, DateStyle::none, services_.timeZone, services_.displayLocale)
      .format(*date);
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

NotebookStore::SaveResult NotebookStore::save() {
  auto fail = [](SaveError error) -> SaveResult {
    logLine("Notebook save failed: " + error.description());
    return std::unexpected(std::move(error));
  };
  if (savesRefused_) return fail(refusal());
  auto bytes = NotebookFile::encode(entries_.value());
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
  logLine("Quarantined unreadable notebook to " + name);
  return moved;
}

}  // namespace wf
