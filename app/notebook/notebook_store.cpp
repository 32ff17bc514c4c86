#include "app/notebook/notebook_store.h"

#include <fcntl.h>

#include <algorithm>
#include <iterator>

#include "app/notebook/notebook_search_texts.h"
#include "platform/base/diagnostics.h"
#include "platform/base/text.h"

namespace wf {

NotebookStore::NotebookStore(Services services, std::optional<std::string> directory,
                             std::optional<std::vector<std::string>> mergeSources)
    : services_(services),
      directory_(directory ? std::move(*directory) : defaultDirectory(services.paths)),
      filePath_(siblingPath(NotebookFile::fileName)) {
  // A folder that cannot be made shows up as failed saves, each with its line.
  (void)ensurePrivateFolder(directory_);
  unionMerge(mergeSources);
  load();
}

NotebookStore::~NotebookStore() = default;

const DateFormat& NotebookStore::dateKeyFormatter() const {
  if (!dateKeyFormatter_) dateKeyFormatter_ = DateFormat::fromPattern("yyyy-MM-dd", services_.timeZone, Locale::posix());
  return *dateKeyFormatter_;
}

NotebookSearchTexts& NotebookStore::searchTexts() {
  if (!searchTexts_) searchTexts_ = std::make_unique<NotebookSearchTexts>(*this);
  return *searchTexts_;
}

std::string NotebookStore::defaultDirectory(const Paths& paths) { return paths.groupContainer(); }

// ---- Changes --------------------------------------------------------------------

// The notebook on screen must not show a change that is not on disk: each
// change is written first, with only its entry encoded anew, and made in
// memory (and announced) only once the file holds it. A failed save leaves
// the entries as the file still holds them and tells the caller, and no
// observer ever sees the change come and go.

NotebookStore::SaveResult NotebookStore::failed(SaveError error) const {
  logLine("Notebook save failed: " + error.description());
  return std::unexpected(std::move(error));
}

std::expected<std::string, NotebookStore::SaveError> NotebookStore::encodeEntry(const NotebookEntry& entry) {
  std::string piece;
  if (auto encoded = entry.encode(piece); !encoded) {
    SaveError error{SaveError::Kind::encoding, encoded.error().description()};
    logLine("Notebook save failed: " + error.description());
    return std::unexpected(std::move(error));
  }
  return piece;
}

template <class Make>
void NotebookStore::publish(const NotebookChange& change, Make&& make) {
  willChange_.emit();
  make();
  changed_.emit(change);
  entriesChanged_.emit(days_);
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
  auto piece = encodeEntry(entry);
  if (!piece) return std::unexpected(piece.error());
  std::string day = dayKey(entry.timestamp);
  auto existing = days_.find(day);
  const std::size_t position = existing == days_.end() ? 0 : existing->second.size();
  auto change = NotebookEncoding::Change::append(std::move(day), position, std::move(*piece));
  // The save takes the piece; the change as told keeps the rest.
  const NotebookChange made = change;
  if (auto saved = save(std::move(change)); !saved) return saved;
  publish(made, [&] { days_[made.day].push_back(std::move(entry)); });
  return {};
}

std::optional<std::pair<std::string, std::size_t>> NotebookStore::find(const Uuid& id) const {
  for (const auto& [day, entries] : days_) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].id == id) return std::pair(day, i);
    }
  }
  return std::nullopt;
}

NotebookStore::SaveResult NotebookStore::toggleHighlight(const Uuid& id) {
  auto found = find(id);
  if (!found) return {};
  auto& [day, position] = *found;
  NotebookEntry& entry = days_.find(day)->second[position];
  // Encoded as it will be; nothing can look at the entry meanwhile.
  entry.isHighlighted = !entry.isHighlighted;
  auto piece = encodeEntry(entry);
  entry.isHighlighted = !entry.isHighlighted;
  if (!piece) return std::unexpected(piece.error());
  auto change = NotebookEncoding::Change::replace(day, position, std::move(*piece));
  const NotebookChange made = change;
  if (auto saved = save(std::move(change)); !saved) return saved;
  publish(made, [&] { entry.isHighlighted = !entry.isHighlighted; });
  return {};
}

NotebookStore::SaveResult NotebookStore::deleteEntry(const Uuid& id) {
  auto found = find(id);
  if (!found) return {};
  auto& [day, position] = *found;
  auto change = NotebookEncoding::Change::remove(day, position);
  const NotebookChange made = change;
  if (auto saved = save(std::move(change)); !saved) return saved;
  auto emptied = days_.find(day);
  publish(made, [&] {
    emptied->second.erase(emptied->second.begin() + static_cast<std::ptrdiff_t>(position));
    // A day left without entries goes with its last entry, in the same change.
    if (emptied->second.empty()) days_.erase(emptied);
  });
  return {};
}

// ---- Reading --------------------------------------------------------------------

std::vector<NotebookEntry> NotebookStore::todayEntries() const {
  return entriesForDay(dayKey(services_.clock.now()));
}

std::vector<std::string> NotebookStore::sortedDayKeys() const {
  std::vector<std::string> keys;
  keys.reserve(days_.size());
  for (const auto& [key, entries] : days_) keys.push_back(key);
  // Keys come from the file as any program wrote them: a key is brought to
  // NFC once, not at every comparison.
  stableSortCanonically(keys);
  std::reverse(keys.begin(), keys.end());
  return keys;
}

std::vector<NotebookEntry> NotebookStore::entriesForDay(std::string_view dayKey) const {
  auto day = days_.find(std::string(dayKey));
  if (day == days_.end()) return {};
  return day->second;
}

std::string NotebookStore::dayTitle(std::string_view dayKey) const {
  auto date = dateKeyFormatter().parse(dayKey);
  if (!date) return std::string(dayKey);
  if (!dayTitleFormatter_)
    dayTitleFormatter_ =
        DateFormat::fromStyles(DateStyle::medium, DateStyle::none, services_.timeZone, services_.displayLocale);
  return dayTitleFormatter_->format(*date);
}

// ---- Files ----------------------------------------------------------------------

NotebookStore::SaveError NotebookStore::refusal() const {
  return SaveError{SaveError::Kind::refused,
                   "The notebook file could not be read and stays where it is; it is not replaced."};
}

void NotebookStore::load() {
  using Kind = NotebookFile::ReadFailure::Kind;
  auto bytes = NotebookFile::readBytes(filePath_);
  std::optional<NotebookFile::ReadFailure> failure;
  if (!bytes) failure = bytes.error();

  // Each entry decoded straight from the bytes, with where its bytes lie.
  struct Load final : NotebookFile::Visitor {
    NotebookFile::DayGatherer days;
    NotebookEncoding::Spans spans;
    std::vector<NotebookEncoding::Span>* places = nullptr;
    const char* start = nullptr;
    void day(const std::string& key) override {
      days.day(key);
      places = &spans[key];
      places->clear();
    }
    NotebookEntry& place(NotebookEntry&) override { return days.place(); }
    void entry(NotebookEntry&, std::string_view bytes) override {
      days.keep();
      places->push_back({static_cast<std::size_t>(bytes.data() - start), bytes.size()});
    }
  } decoded;
  if (bytes) {
    decoded.start = bytes->data();
    if (auto read = NotebookFile::decode(*bytes, decoded); !read)
      failure = NotebookFile::ReadFailure{Kind::damaged, read.error().description()};
  }
  if (failure) {
    switch (failure->kind) {
      case Kind::absent:
        return;
      case Kind::damaged:
        logLine("Notebook load failed: " + failure->description());
        if (!quarantine()) savesRefused_ = true;
        return;
      case Kind::unreadable:
        // Nothing is known about what the file holds, so it is neither moved
        // nor replaced.
        logLine("Notebook load failed: " + failure->description());
        savesRefused_ = true;
        return;
    }
  }
  NotebookDays days = decoded.days.take();
  // The backup is the bytes just read, copied as they are.
  if (services_.background) {
    services_.background->asyncGlobal(QualityOfService::utility,
                                      [path = siblingPath(NotebookFile::backupName), content = std::move(*bytes),
                                       &ops = services_.fileOps] { writeBackupFile(path, content, ops); });
  } else {
    writeBackup(*bytes);
  }
  loadedSpans_ = std::move(decoded.spans);
  willChange_.emit();
  days_ = std::move(days);
}

std::string NotebookStore::takeLoadedPieces() {
  NotebookEncoding::Spans spans = std::move(*loadedSpans_);
  loadedSpans_.reset();
  encoding_.reset();
  // Nothing has changed since the load, so the entries are those the spans
  // describe; the file read now may not be the file loaded, but a piece is
  // taken from it only where its bytes are the entry's own encoding, so the
  // save writes what a save of every entry encoded would.
  auto bytes = NotebookFile::readBytes(filePath_);
  if (!bytes) return {};
  // Every entry that decodes can be written again (its timestamp is a finite
  // number). Should one not, no pieces mirror the notebook: the save encodes
  // every entry and, should that fail too, says so and leaves the file as it
  // is, rather than writing less than the notebook holds.
  auto encoding = services_.adopt(days_, *bytes, spans);
  if (!encoding) return {};
  encoding_ = std::move(*encoding);
  return std::move(*bytes);
}

NotebookStore::SaveResult NotebookStore::save(NotebookEncoding::Change change) {
  if (savesRefused_) return failed(refusal());
  // Saved without a record of the merge, this change could be undone by the
  // merge running again at the next start.
  if (mergeUnrecorded_ && !recordMerge())
    return failed(SaveError{SaveError::Kind::refused,
                            "The merge of earlier notebooks could not be recorded, so changes are not saved yet."});
  // The unchanged pieces come from the file as it is on disk; should it
  // no longer hold them (changed or removed behind the store's back), every
  // entry is encoded again.
  std::string file;
  if (loadedSpans_) {
    file = takeLoadedPieces();
  } else if (encoding_ && encoding_->piecesInFile() > 0) {
    auto bytes = NotebookFile::readBytes(filePath_);
    if (bytes && encoding_->isHeldBy(*bytes)) {
      file = std::move(*bytes);
    } else {
      encoding_.reset();
    }
  }
  if (!encoding_) {
    auto encoded = NotebookEncoding::of(days_);
    if (!encoded) return failed(SaveError{SaveError::Kind::encoding, encoded.error().description()});
    encoding_ = std::move(*encoded);
  }
  const NotebookEncoding::Pieces pieces = encoding_->pieces(file, &change);
  auto written = writeFileAtomically(filePath_, pieces.text, NotebookFile::mode, services_.fileOps);
  if (!written) return failed(SaveError{SaveError::Kind::writing, written.error().description()});
  encoding_->apply(std::move(change), pieces);
  services_.widgetCenter.reloadAllTimelines();
  return {};
}

void NotebookStore::writeBackup(std::string_view bytes) {
  writeBackupFile(siblingPath(NotebookFile::backupName), bytes, services_.fileOps);
}

void NotebookStore::writeBackupFile(const std::string& path, std::string_view bytes, FileWriteOps& ops) {
  // Written whole, so a failed copy keeps the previous backup rather than
  // leaving none; failures are of no concern to the notebook itself.
  (void)writeFileAtomically(path, bytes, NotebookFile::mode, ops);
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
