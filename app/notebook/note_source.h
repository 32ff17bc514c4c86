#pragma once
// Where a saved text came from: the application's name (or, for a note an
// assistant adds, the connection's name), its bundle identifier, and for a
// browser the address of the page.
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

namespace wf {

struct NoteSource {
  std::string appName;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> url;

  // {"appName": ..., "bundleIdentifier": ..., "url": ...}; absent optionals
  // leave their member out.
  OrderedJson encoded() const;
  // "appName" is required; the optionals may be missing or null; unknown
  // members are ignored.
  static Decoded<NoteSource> decode(const Json& value);

  friend bool operator==(const NoteSource&, const NoteSource&) = default;
};

}  // namespace wf
