#include "app/caret/terminal_scheme.h"

#include <limits>

#include "app/caret/base16_file.h"
#include "app/caret/ghostty_theme_file.h"
#include "app/caret/iterm_colors_file.h"
#include "platform/base/json.h"
#include "platform/base/property_list.h"
#include "platform/base/text.h"
#include "platform/undecodable_backup.h"

namespace wf {

namespace {

// A palette key of the stored form: an optional sign and decimal digits
// that fit an int.
std::optional<int> decimalKey(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

Decoded<std::map<int, RgbColour>> decodePalette(const Json& value) {
  if (!value.is_object()) return std::unexpected(DecodeError::typeMismatch("Expected to decode Dictionary"));
  std::map<int, RgbColour> palette;
  for (auto it = value.begin(); it != value.end(); ++it) {
    auto index = decimalKey(it.key());
    if (!index) {
      return std::unexpected(
          DecodeError::typeMismatch("Expected Int key but found a key that is not a number").under(it.key()));
    }
    auto colour = decodeInteger<RgbColour>(it.value());
    if (!colour) return propagateUnder(colour, it.key());
    palette[*index] = *colour;
  }
  return palette;
}

}  // namespace

std::string TerminalSchemeError::description() const {
  return fileName +
         " isn't a colour scheme Wrenfold can read. Use an iTerm2 (.itermcolors), Ghostty or base16/base24 "
         "(.yaml) file.";
}

std::string schemeNameForFile(std::string_view fileName) {
  auto slash = fileName.rfind('/');
  std::size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
  auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot <= componentStart) return std::string(fileName);
  std::string extension = lowercased(fileName.substr(dot + 1));
  if (extension != "itermcolors" && extension != "yaml" && extension != "yml") return std::string(fileName);
  return std::string(fileName.substr(0, dot));
}

std::optional<RgbColour> TerminalScheme::accent() const {
  if (auto it = palette.find(5); it != palette.end()) return it->second;
  if (auto it = palette.find(4); it != palette.end()) return it->second;
  return std::nullopt;
}

std::expected<TerminalScheme, TerminalSchemeError> TerminalScheme::load(std::string_view data,
                                                                        std::string_view fileName) {
  auto failure = [&] { return std::unexpected(TerminalSchemeError::unreadable(std::string(fileName))); };
  std::string name = schemeNameForFile(fileName);

  std::optional<TerminalScheme> scheme;
  if (auto file = parsePropertyListEntries(data, ITermColorsFile::keys)) {
    // A colour file's dictionary is final: its text is never tried.
    scheme = ITermColorsFile::read(*file, std::move(name));
  } else if (isValidUtf8(data)) {
    scheme = Base16File::read(data, name);
    if (!scheme) scheme = GhosttyThemeFile::read(data, std::move(name));
  }
  if (!scheme || !scheme->accent()) return failure();
  return std::move(*scheme);
}

OrderedJson TerminalScheme::toJson() const {
  OrderedJson object = OrderedJson::object();
  object["name"] = name;
  OrderedJson colours = OrderedJson::object();
  for (const auto& [index, colour] : palette) colours[std::to_string(index)] = colour;
  object["palette"] = std::move(colours);
  if (background) object["background"] = *background;
  if (foreground) object["foreground"] = *foreground;
  return object;
}

std::expected<std::string, EncodeError> TerminalScheme::encode() const { return dumpInOrder(toJson()); }

Decoded<TerminalScheme> TerminalScheme::fromJson(const Json& object) {
  auto name = requiredMember(object, "name", decodeString);
  if (!name) return propagate(name);
  auto palette = requiredMember(object, "palette", decodePalette);
  if (!palette) return propagate(palette);
  auto background = optionalMember(object, "background", decodeInteger<RgbColour>);
  if (!background) return propagate(background);
  auto foreground = optionalMember(object, "foreground", decodeInteger<RgbColour>);
  if (!foreground) return propagate(foreground);
  return TerminalScheme{std::move(*name), std::move(*palette), *background, *foreground};
}

Decoded<TerminalScheme> TerminalScheme::decode(std::string_view bytes) {
  auto json = parseJson(bytes);
  if (!json) return propagate(json);
  return fromJson(*json);
}

void TerminalScheme::save(UserDefaults& defaults) const {
  if (defaults.object(defaultsKey) && !loadSaved(defaults)) backUpUndecodableValue(defaults, defaultsKey);
  if (auto bytes = encode()) {
    defaults.setData(std::string(defaultsKey), std::move(*bytes));
  } else {
    defaults.remove(defaultsKey);
  }
}

std::optional<TerminalScheme> TerminalScheme::loadSaved(const UserDefaults& defaults) {
  auto bytes = defaults.data(defaultsKey);
  if (!bytes) return std::nullopt;
  auto scheme = decode(*bytes);
  if (!scheme || !scheme->accent()) return std::nullopt;
  return std::move(*scheme);
}

}  // namespace wf
