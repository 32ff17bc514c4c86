#pragma once
// Where a saved text came from: the application's name (or, for a note an
// assistant adds, the connection's name), its bundle identifier, and for a
// browser the address of the page.
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/base/json_reader.h"

namespace wf {

struct NoteSource {
  std::string appName;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> url;

  // Appends {"appName": ..., "bundleIdentifier": ..., "url": ...}, compact;
  // absent optionals leave their member out.
  void encode(std::string& out) const;
  // Reads the object the reader stands at: "appName" is required; the
  // optionals may be missing or null; unknown members are ignored; of a
  // repeated member the last counts. Like NotebookEntry::read, the whole
  // value is passed even when it fails.
  static Decoded<NoteSource> read(JsonReader& reader);
  // The same into `source`, reusing its texts' storage.
  static Decoded<void> read(JsonReader& reader, NoteSource& source);

  friend bool operator==(const NoteSource&, const NoteSource&) = default;
};

}  // namespace wf
