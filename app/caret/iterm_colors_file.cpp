#include "app/caret/iterm_colors_file.h"

#include "app/caret/colour_space_conversion.h"

namespace wf {

namespace {

std::optional<double> number(const PropertyValue::Dictionary& entry, std::string_view key) {
  auto it = entry.find(key);
  if (it == entry.end()) return std::nullopt;
  if (const double* real = it->second.asReal()) return *real;
  if (const std::int64_t* integer = it->second.asInteger()) return static_cast<double>(*integer);
  return std::nullopt;
}

std::optional<RgbColour> colourUnder(const PropertyValue::Dictionary& file, std::string_view key) {
  auto it = file.find(key);
  if (it == file.end()) return std::nullopt;
  const auto* entry = it->second.asDictionary();
  if (!entry) return std::nullopt;
  return ITermColorsFile::colour(*entry);
}

}  // namespace

std::optional<RgbColour> ITermColorsFile::colour(const PropertyValue::Dictionary& entry) {
  auto red = number(entry, "Red Component");
  auto green = number(entry, "Green Component");
  auto blue = number(entry, "Blue Component");
  if (!red || !green || !blue) return std::nullopt;

  RgbColourSpace space = RgbColourSpace::srgb;
  if (auto it = entry.find("Color Space"); it != entry.end()) {
    if (const std::string* name = it->second.asString()) {
      if (*name == "Calibrated") space = RgbColourSpace::calibrated;
      if (*name == "P3") space = RgbColourSpace::displayP3;
    }
  }
  auto srgb = convertToSrgb(space, *red, *green, *blue);
  if (!srgb) return std::nullopt;
  return packRgb(channelByte(srgb->red), channelByte(srgb->green), channelByte(srgb->blue));
}

std::optional<TerminalScheme> ITermColorsFile::read(const PropertyValue::Dictionary& file, std::string name) {
  TerminalScheme scheme;
  for (int i = 0; i <= 15; ++i)
    if (auto c = colourUnder(file, keys[i])) scheme.palette[i] = *c;
  if (scheme.palette.empty()) return std::nullopt;
  scheme.background = colourUnder(file, keys[16]);
  scheme.foreground = colourUnder(file, keys[17]);
  scheme.name = std::move(name);
  return scheme;
}

}  // namespace wf
