#pragma once
// The notebook file, "notebook.json": one compact UTF-8 JSON object whose
// members are day keys ("yyyy-MM-dd", though any text is accepted) and whose
// values are arrays of entry objects in the order they were added. The
// application writes it; the widget only reads it. The whole document decodes
// or none of it does.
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
  // larger file is refused rather than read into memory.
  static constexpr std::size_t sizeLimit = std::size_t{256} << 20;

  static Decoded<NotebookDays> decode(std::string_view bytes);
  static std::expected<std::string, EncodeError> encode(const NotebookDays& days);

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

  // Reads and decodes the file at `path` (following symbolic links).
  // `bytes`, when given, receives what was read.
  static std::expected<NotebookDays, ReadFailure> read(const std::string& path, std::string* bytes = nullptr);
};

}  // namespace wf
