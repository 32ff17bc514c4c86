#include "app/caret/base16_file.h"

#include <map>

#include "app/caret/hex_colour.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// Palette index -> key, by position.
constexpr std::string_view paletteKeys[] = {"base00", "base08", "base0b", "base0a", "base0d",
                                             "base0e", "base0c", "base05", "base03"};

std::string_view strippedOfQuotesAndSpaces(std::string_view value) {
  auto isStripped = [](char c) { return c == '"' || c == '\'' || c == ' '; };
  while (!value.empty() && isStripped(value.front())) value.remove_prefix(1);
  while (!value.empty() && isStripped(value.back())) value.remove_suffix(1);
  return value;
}

}  // namespace

std::optional<TerminalScheme> Base16File::read(std::string_view text, std::string name) {
  std::map<std::string, RgbColour, std::less<>> colours;
  std::optional<std::string> foundName;

  for (std::string_view line : splitLines(text)) {
    if (line.empty()) continue;
    auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view key = trimSpacesAndTabs(line.substr(0, colon));
    std::string_view value = trimSpacesAndTabs(line.substr(colon + 1));
    if (auto comment = value.find(" #"); comment != std::string_view::npos) value = value.substr(0, comment);
    value = strippedOfQuotesAndSpaces(value);

    if (key.starts_with("base") && graphemeCount(key) == 6) {
      if (auto colour = parseHexColour(value)) {
        colours[lowercased(key)] = *colour;
        continue;
      }
    }
    if ((key == "scheme" || key == "name") && !value.empty() && !foundName) foundName = std::string(value);
  }
  if (colours.empty()) return std::nullopt;

  TerminalScheme scheme;
  for (int index = 0; index < static_cast<int>(std::size(paletteKeys)); ++index)
    if (auto it = colours.find(paletteKeys[index]); it != colours.end()) scheme.palette[index] = it->second;
  if (auto it = colours.find("base00"); it != colours.end()) scheme.background = it->second;
  if (auto it = colours.find("base05"); it != colours.end()) scheme.foreground = it->second;
  scheme.name = foundName ? std::move(*foundName) : std::move(name);
  return scheme;
}

}  // namespace wf
