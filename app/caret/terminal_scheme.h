#pragma once
// A terminal colour scheme: the numbered ANSI colours of a terminal program
// and optionally its background and foreground, read from an iTerm2
// ".itermcolors" property list, a base16/base24 YAML file or a Ghostty
// theme file, and kept in the standard defaults as JSON.
//
// Stored form under "terminalScheme.v1" (data):
//   {"name":"Dracula","palette":{"0":2171436,"5":16742854},
//    "background":2631222,"foreground":16316658}
// Palette keys are the indices in decimal; a missing background or
// foreground is left out, and null reads as absent; a missing name or
// palette makes the whole value unreadable.
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/caret/rgb_colour.h"
#include "platform/base/json_fwd.h"
#include "platform/user_defaults.h"

namespace wf {

// Why a file is not a scheme. Whatever the cause (not a property list, bad
// UTF-8, no recognised key, no accent), it is one error naming the file.
struct TerminalSchemeError {
  enum class Kind { unreadable };
  Kind kind = Kind::unreadable;
  // The file name as it was passed to TerminalScheme::load, extension
  // included.
  std::string fileName;

  static TerminalSchemeError unreadable(std::string fileName) { return {Kind::unreadable, std::move(fileName)}; }
  std::string description() const;
  friend bool operator==(const TerminalSchemeError&, const TerminalSchemeError&) = default;
};

struct TerminalScheme {
  std::string name;
  // ANSI index -> colour. Indices a file does not define are absent.
  std::map<int, RgbColour> palette;
  std::optional<RgbColour> background;
  std::optional<RgbColour> foreground;

  friend bool operator==(const TerminalScheme&, const TerminalScheme&) = default;

  static constexpr std::string_view defaultsKey = "terminalScheme.v1";

  // Palette index 5 when present, else index 4, else none. A scheme without
  // one is never accepted.
  std::optional<RgbColour> accent() const;

  // Reads a whole scheme file. `fileName` is its last path component; the
  // scheme is named schemeNameForFile(fileName). A property list whose
  // top level is a dictionary is read as an iTerm2 file and nothing else;
  // any other data must be UTF-8 and is tried as base16/base24 YAML, then
  // as a Ghostty theme. Never touches the file system.
  static std::expected<TerminalScheme, TerminalSchemeError> load(std::string_view data, std::string_view fileName);

  OrderedJson toJson() const;
  std::expected<std::string, EncodeError> encode() const;
  static Decoded<TerminalScheme> fromJson(const Json& object);
  static Decoded<TerminalScheme> decode(std::string_view bytes);

  // Writes the stored form under defaultsKey (removes the key when
  // encoding fails). A stored value that loadSaved() would reject is first
  // kept under the undecodable backup key.
  void save(UserDefaults& defaults) const;
  // The stored scheme; none when the key is missing, the data does not
  // decode or the scheme has no accent. Never changes the stored data.
  static std::optional<TerminalScheme> loadSaved(const UserDefaults& defaults);
};

// The name a scheme is shown under, for a file imported directly and for a
// theme followed through Ghostty alike: the file name without the extension
// of a scheme file kind (".itermcolors", ".yaml", ".yml", in any case).
// Any other dot belongs to the name: Ghostty's theme files have no
// extension, and "Hopscotch.256" is a name. "Dracula.itermcolors" ->
// "Dracula", "a.b.yaml" -> "a.b", "Hopscotch.256" and "mine.conf" stay whole.
std::string schemeNameForFile(std::string_view fileName);

}  // namespace wf
