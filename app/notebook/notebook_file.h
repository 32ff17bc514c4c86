#pragma once
// The notebook file, "notebook.json": one compact UTF-8 JSON object whose
// members are day keys ("yyyy-MM-dd", though any text is accepted) and whose
// values are arrays of entry objects in the order they were added. The
// application writes it; the widget only reads it. The whole document decodes
// or none of it does.
//
// Reading walks the text once and decodes each entry straight into its
// record (no tree of the whole document is built); the application's store
// and the widget read through the same decoder.
#include <sys/types.h>

#include <cstddef>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_entry.h"
#include "platform/base/json_fwd.h"

namespace wf {

// The whole notebook by day key. Days have no meaningful order; within a day
// the entries keep the order in which they were added.
using NotebookDays = std::map<std::string, std::vector<NotebookEntry>>;

struct NotebookFile {
  static constexpr std::string_view fileName = "notebook.json";
  static constexpr std::string_view backupName = "notebook.backup.json";
  // Every notebook file we create is the user's alone.
  static constexpr mode_t mode = 0600;
  // Far beyond any real notebook (a million notes fit well below it); a
  // larger file is refused by its size, before anything is read.
  static constexpr std::size_t sizeLimit = std::size_t{256} << 20;

  // What decoding hands out as it reads: each day as its member begins, then
  // each of its entries with the bytes it was read from. A key that comes
  // again begins its day anew: as in any reading of JSON, the last member
  // of a name is the one that counts, and what an earlier one gave no
  // longer does (nor does a failure inside it).
  class Visitor {
   public:
    virtual ~Visitor() = default;
    virtual void day(const std::string& key) = 0;
    // The record the next entry is read into: `scratch`, the decoder's own,
    // unless the visitor gives one of its own (one it keeps, so the entry
    // need not be moved there after). Whatever it held is replaced; should
    // the entry fail, it holds something unspecified and entry() is not
    // called.
    virtual NotebookEntry& place(NotebookEntry& scratch) { return scratch; }
    // The entry read, in the record place() gave. The decoder's scratch is
    // the decoder's: take it (move from it) to keep it, else its storage
    // serves the next one.
    virtual void entry(NotebookEntry& entry, std::string_view bytes) = 0;
  };

  // Keeps what a visitor is handed as days of entries. A day's entries are
  // read into one vector whose room serves every day, and each day is made
  // exactly as large as it is: grown entry by entry, a day would move its
  // entries again and again into fresh memory and keep room for up to as
  // many again for the life of the process. So each entry is moved once.
  class DayGatherer {
   public:
    // A key that comes again begins its day anew (Visitor).
    void day(const std::string& key);
    // Where the day's next entry is read (Visitor::place); kept by keep().
    NotebookEntry& place();
    void keep();
    NotebookDays take();

   private:
    void endDay();

    NotebookDays days_;
    std::vector<NotebookEntry>* current_ = nullptr;
    // The current day's entries are the first `kept_`; the rest are room,
    // records whose storage the next entries reuse.
    std::vector<NotebookEntry> gathered_;
    std::size_t kept_ = 0;
  };

  // Decodes the whole file, strictly (Visitor above for repeated keys). On
  // failure the visitor has seen part of the file and its result must be
  // dropped: the first of the day keys (in key order) whose array fails
  // names the error, as for the whole document parsed at once.
  [[nodiscard]] static Decoded<void> decode(std::string_view bytes, Visitor& visitor);
  [[nodiscard]] static Decoded<NotebookDays> decode(std::string_view bytes);
  // The whole notebook, days in key order, each entry by NotebookEntry::encode:
  // NotebookEncoding's pieces joined.
  [[nodiscard]] static std::expected<std::string, EncodeError> encode(const NotebookDays& days);
  // The start of a day's member: its key as a JSON string, a colon and the
  // array's opening bracket.
  static std::string dayOpening(std::string_view key);

  // Why a notebook file on disk gave no notebook. The kind decides what may
  // happen to the file: a damaged one is moved aside, an unreadable one is
  // left exactly where it is and must not be replaced.
  struct ReadFailure {
    enum class Kind {
      absent,     // no file at the path (or no folder): an empty notebook
      damaged,    // not a regular file, or its content does not decode
      unreadable  // reading failed (permissions, I/O, too large)
    };
    Kind kind = Kind::absent;
    std::string message;
    std::string description() const { return message; }
  };

  // The bytes of the file at `path` (following symbolic links); a damaged
  // failure here is a file that is not a regular one.
  [[nodiscard]] static std::expected<std::string, ReadFailure> readBytes(const std::string& path);
  // Reads and decodes the file at `path`. `bytes`, when given, receives
  // what was read.
  [[nodiscard]] static std::expected<NotebookDays, ReadFailure> read(const std::string& path,
                                                                     std::string* bytes = nullptr);
};

}  // namespace wf
