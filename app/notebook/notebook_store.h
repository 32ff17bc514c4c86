#pragma once
// The one owner of the research notebook. It holds every entry in memory by
// day key, publishes each change, and after each change writes the whole
// notebook file again and asks the widget to reload. At construction it
// runs the one-time union merge of earlier notebook files, then loads the
// file: an unreadable one is moved aside, a good one is copied to the backup.
//
// The merge is recorded twice once it wrote the notebook: durably in a marker
// file beside the notebook ("notebook.merged") and under
// "notebookMergeVersion" in the defaults, flushed at once; either record
// makes it done. So a kill or a settings folder that cannot be written never
// lets a later start merge the earlier files again over the user's
// deletions. Should neither record be written, every save first tries again
// and is refused while both still fail.
//
// A change is published only once it reached the disk: when the save fails,
// the entries stay as they were, observers hear nothing and the operation
// returns the failure. A notebook file that could not be read, or that could not be moved
// aside, is never replaced: every save of this process is refused instead.
//
// Each save still writes the whole file, but encodes only the entry that
// changed: the file's other pieces are read back from the file on disk,
// where earlier saves and the load left them (NotebookEncoding), so the
// notebook is not held in memory twice. Changes are made in place and described to those that
// follow them entry by entry (observeChanges). These caches and the search
// texts mend freezes measured with notebooks years deep (a tenth of a second
// to seconds per change, seconds at start); what the store writes and
// answers is the same as without them.
//
// Main thread only; every operation is synchronous, except the backup of
// a load when the store is given background queues: that copy of the bytes
// just read is written there (it touches nothing else, and nothing else
// writes the backup after the load), and until it is written the previous
// backup stands, as after a start that ended before its backup.
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_change.h"
#include "app/notebook/notebook_encoding.h"
#include "app/notebook/notebook_entry.h"
#include "app/notebook/notebook_file.h"
#include "platform/base/date_format.h"
#include "platform/base/files.h"
#include "platform/base/locale.h"
#include "platform/base/paths.h"
#include "platform/base/published.h"
#include "platform/base/time_zone.h"
#include "platform/base/uuid.h"
#include "platform/clock.h"
#include "platform/serial_queue.h"
#include "platform/user_defaults.h"
#include "platform/widget_center.h"

namespace wf {

class NotebookSearchTexts;

class NotebookStore {
 public:
  struct Services {
    // Holds "notebookMergeVersion".
    UserDefaults& defaults;
    WidgetCenter& widgetCenter;
    // The instant of a new entry, today's day key and quarantine stamps.
    const Clock& clock;
    // The default directory and the earlier notebook locations.
    const Paths& paths;
    // Day keys and quarantine stamps are local dates in this zone.
    TimeZone timeZone = TimeZone::current();
    // Day titles are shown in this locale.
    Locale displayLocale = Locale::current();
    // Every write of a notebook, backup or move goes through these calls.
    FileWriteOps& fileOps = FileWriteOps::system();
    // Takes the pieces of the notebook loaded from its file, at the first
    // save (tests make it fail).
    decltype(&NotebookEncoding::adopt) adopt = &NotebookEncoding::adopt;
    // Where the backup of a load is written, when given: off the main
    // thread, so start-up does not wait for it to reach the disk. The calls
    // of `fileOps` must then be safe from any thread.
    BackgroundQueues* background = nullptr;
  };

  // Why a change was not saved; description() is the text for people.
  struct SaveError {
    enum class Kind {
      encoding,  // the notebook could not be written as JSON
      writing,   // the atomic write failed; the previous file is intact
      refused    // an unreadable notebook file is in place and is kept, or the
                 // merge that wrote the notebook could not be recorded
    };
    Kind kind = Kind::writing;
    std::string message;
    std::string description() const { return message; }
  };
  using SaveResult = std::expected<void, SaveError>;

  static constexpr std::string_view mergeVersionKey = "notebookMergeVersion";
  // Beside the notebook file: the merge is done.
  static constexpr std::string_view mergeMarkerName = "notebook.merged";

  // Builds the store in `directory` (default: defaultDirectory), creating
  // the folder when missing, runs the union merge over `mergeSources` (none:
  // the earlier locations) and loads the notebook file.
  explicit NotebookStore(Services services, std::optional<std::string> directory = std::nullopt,
                         std::optional<std::vector<std::string>> mergeSources = std::nullopt);
  NotebookStore(const NotebookStore&) = delete;
  NotebookStore& operator=(const NotebookStore&) = delete;
  ~NotebookStore();

  // The app group's container.
  static std::string defaultDirectory(const Paths& paths);

  // ---- Published state ----

  // The whole notebook, the file's shape.
  const NotebookDays& entries() const { return days_; }
  // Delivers the current notebook at once, then the notebook after every
  // change.
  Subscription observeEntries(std::function<void(const NotebookDays&)> handler) {
    handler(days_);
    return entriesChanged_.connect(std::move(handler));
  }
  // Each change once it is made (entries() then shows it).
  Subscription observeChanges(std::function<void(const NotebookChange&)> handler) {
    return changed_.connect(std::move(handler));
  }
  // Fires before every change of `entries`.
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  // The folded texts a search looks in, made on first use and kept current
  // by the store's changes from then on, for every window that searches.
  NotebookSearchTexts& searchTexts();

  const std::string& filePath() const { return filePath_; }
  // "yyyy-MM-dd" in "en_US_POSIX" and the store's time zone: the day key of
  // every entry the store files.
  const DateFormat& dateKeyFormatter() const;

  // ---- Changes: each saves, then publishes once; a failed save publishes nothing ----

  // A new entry with a fresh id and the current instant, at the end of its day.
  [[nodiscard]] SaveResult addEntry(std::string text, std::optional<std::string> userComment, bool isHighlighted,
                                    std::optional<NoteSource> source);
  // `entry` as it is, at the end of the day of its own timestamp; neither
  // sorted in nor checked against existing ids.
  [[nodiscard]] SaveResult appendEntry(NotebookEntry entry);
  // Flip / remove the first entry with `id` (days in key order, entries in
  // order). An unknown id changes and writes nothing and succeeds.
  [[nodiscard]] SaveResult toggleHighlight(const Uuid& id);
  [[nodiscard]] SaveResult deleteEntry(const Uuid& id);

  // ---- Reading ----

  std::vector<NotebookEntry> todayEntries() const;
  // Newest day first (keys in descending plain string order).
  std::vector<std::string> sortedDayKeys() const;
  std::vector<NotebookEntry> entriesForDay(std::string_view dayKey) const;
  // The key as a medium-style date of the display locale ("Mar 14, 2026");
  // a key that is not a date comes back unchanged.
  std::string dayTitle(std::string_view dayKey) const;

 private:
  std::string dayKey(Date date) const { return dateKeyFormatter().format(date); }
  std::string siblingPath(std::string_view name) const { return directory_ + "/" + std::string(name); }

  // The first entry with `id` (days in key order, entries in order).
  std::optional<std::pair<std::string, std::size_t>> find(const Uuid& id) const;
  // The piece of `entry`, or the failure to encode it (said in its line).
  [[nodiscard]] std::expected<std::string, SaveError> encodeEntry(const NotebookEntry& entry);
  // Announces a change that is saved; `make` makes it in the days.
  template <class Make>
  void publish(const NotebookChange& change, Make&& make);

  void unionMerge(const std::optional<std::vector<std::string>>& mergeSources);
  bool mergeIsDone() const;
  // Writes both records of a done merge; false when neither could be written.
  [[nodiscard]] bool recordMerge();
  void load();
  // At the first save: the pieces of the notebook loaded, taken from the
  // file as it is now; gives that file's content when pieces lie in it.
  std::string takeLoadedPieces();
  // Writes the file with `change` made, then takes the change into the
  // file's pieces.
  [[nodiscard]] SaveResult save(NotebookEncoding::Change change);
  [[nodiscard]] SaveResult failed(SaveError error) const;
  // `bytes` are the notebook file's content as just read or written.
  void writeBackup(std::string_view bytes);
  // The write itself, touching nothing of the store: it may run elsewhere.
  static void writeBackupFile(const std::string& path, std::string_view bytes, FileWriteOps& ops);
  // Moves the notebook file aside; false when the move failed.
  [[nodiscard]] bool quarantine();
  SaveError refusal() const;

  Services services_;
  ChangeSignal willChange_;
  Signal<const NotebookChange&> changed_;
  Signal<const NotebookDays&> entriesChanged_;
  NotebookDays days_;
  // The file's pieces, entry by entry beside days_; none while no pieces
  // mirror the days (the first save could not take them from the file), and
  // the next save then encodes every entry.
  std::optional<NotebookEncoding> encoding_ = NotebookEncoding();
  // Where each entry's bytes lay in the file loaded, until the first save
  // takes the file's pieces with them. Learning the pieces means encoding
  // every entry, which a start does not need to show the notebook.
  std::optional<NotebookEncoding::Spans> loadedSpans_;
  std::unique_ptr<NotebookSearchTexts> searchTexts_;
  std::string directory_;
  std::string filePath_;
  // Made when first used: making a formatter maps the locale and calendar
  // data it needs, which nothing at start-up may need.
  mutable std::optional<DateFormat> dateKeyFormatter_;
  mutable std::optional<DateFormat> dayTitleFormatter_;
  // Set when an unreadable notebook file stays in place.
  bool savesRefused_ = false;
  // Set while the merge that wrote the notebook has no record on disk.
  bool mergeUnrecorded_ = false;
};

}  // namespace wf
