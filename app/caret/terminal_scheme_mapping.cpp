#include "app/caret/terminal_scheme_mapping.h"

#include <algorithm>
#include <cmath>

#include "app/caret/colour_contrast.h"

namespace wf {

namespace {

// 0.86 x 255 in double precision: one unit in the last place below 219.3.
// With it the light fill is a 14 % tint of the accent over white, and c = 30
// gives 223 where decimal arithmetic would give 224.
constexpr double lightFillOffset = 219.29999999999998;
// 0.78 x 0x22, 0.78 x 0x1E and 0.78 x 0x1B in double precision: a 22 % tint
// of the accent over the dark background 0x221E1B.
constexpr double darkFillRed = 26.52;
constexpr double darkFillGreen = 23.400000000000002;
constexpr double darkFillBlue = 21.060000000000002;

unsigned roundedByte(double value) { return static_cast<unsigned>(std::round(value)); }

RgbColour lightFillOf(RgbColour accent) {
  return packRgb(roundedByte(0.14 * redByte(accent) + lightFillOffset),
                 roundedByte(0.14 * greenByte(accent) + lightFillOffset),
                 roundedByte(0.14 * blueByte(accent) + lightFillOffset));
}

RgbColour darkFillOf(RgbColour accent) {
  return packRgb(roundedByte(0.22 * redByte(accent) + darkFillRed),
                 roundedByte(0.22 * greenByte(accent) + darkFillGreen),
                 roundedByte(0.22 * blueByte(accent) + darkFillBlue));
}

double wrapped(double t) {
  if (t < 0) return t + 1;
  if (t > 1) return t - 1;
  return t;
}

double hueChannel(double p, double q, double t) {
  if (t < 0.16666666666666666) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 0.6666666666666666) return p + (q - p) * (0.6666666666666666 - t) * 6;
  return p;
}

std::optional<RgbColour> entry(const std::map<int, RgbColour>& palette, int index) {
  auto it = palette.find(index);
  if (it == palette.end()) return std::nullopt;
  return it->second;
}

}  // namespace

Hsl hslFromColour(RgbColour colour) {
  double r = redByte(colour) / 255.0, g = greenByte(colour) / 255.0, b = blueByte(colour) / 255.0;
  double max = std::max({r, g, b});
  double min = std::min({r, g, b});
  Hsl hsl;
  hsl.lightness = (max + min) / 2;
  if (max == min) return hsl;
  double d = max - min;
  hsl.saturation = hsl.lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
  double h;
  if (max == r) {
    h = (g - b) / d + (g < b ? 6 : 0);
  } else if (max == g) {
    h = (b - r) / d + 2;
  } else {
    h = (r - g) / d + 4;
  }
  hsl.hue = h / 6;
  return hsl;
}

bool contrastIsReadable(RgbColour colour, const std::vector<RgbColour>& backdrops) {
  for (RgbColour backdrop : backdrops)
    if (contrastRatio(colour, backdrop) < 4.5) return false;
  return true;
}

RgbColour adjustLightness(RgbColour colour, const std::vector<RgbColour>& backdrops, bool lighten) {
  if (contrastIsReadable(colour, backdrops)) return colour;
  Hsl hsl = hslFromColour(colour);
  double h = hsl.hue, s = hsl.saturation, l = hsl.lightness;
  double tR = wrapped(h + 0.3333333333333333), tG = wrapped(h), tB = wrapped(h - 0.3333333333333333);
  for (;;) {
    if (lighten) {
      l = l + 0.01;
      if (l > 1) l = 1;
    } else {
      l = l - 0.01;
      if (l <= 0) l = 0;
    }
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    double red = l, green = l, blue = l;
    if (s != 0) {
      red = hueChannel(p, q, tR);
      green = hueChannel(p, q, tG);
      blue = hueChannel(p, q, tB);
    }
    RgbColour candidate = packRgb(channelByte(red), channelByte(green), channelByte(blue));
    if (l == 1 || l == 0 || contrastIsReadable(candidate, backdrops)) return candidate;
  }
}

std::optional<TerminalSchemeMapping::Result> TerminalSchemeMapping::map(const std::map<int, RgbColour>& palette) {
  auto accent = entry(palette, 5);
  if (!accent) accent = entry(palette, 4);
  if (!accent) return std::nullopt;

  CaretColour::Tones tones;
  tones.shell = *accent;
  tones.lightFill = lightFillOf(*accent);
  tones.darkFill = darkFillOf(*accent);
  tones.lightText = adjustLightness(*accent, {tones.lightFill, lightBackground}, false);
  tones.darkText = adjustLightness(*accent, {tones.darkFill, darkBackground}, true);

  auto green = entry(palette, 2);
  auto red = entry(palette, 1);
  tones.lightSuccess = green ? adjustLightness(*green, {lightBackground}, false) : lightSuccessTone;
  tones.darkSuccess = green ? adjustLightness(*green, {darkBackground}, true) : darkSuccessTone;
  tones.lightError = red ? adjustLightness(*red, {lightBackground}, false) : lightErrorTone;
  tones.darkError = red ? adjustLightness(*red, {darkBackground}, true) : darkErrorTone;

  tones.switchTrack = contrastRatio(*accent, lightBackground) >= 3.0 ? *accent : tones.lightText;

  Result result;
  result.tones = tones;
  result.adjustedLight = tones.lightText != *accent || (green && tones.lightSuccess != *green) ||
                         (red && tones.lightError != *red);
  result.adjustedDark =
      tones.darkText != *accent || (green && tones.darkSuccess != *green) || (red && tones.darkError != *red);
  return result;
}

std::optional<std::string> TerminalSchemeMapping::Result::notice(std::string_view schemeName) const {
  std::string name(schemeName);
  if (adjustedLight && adjustedDark)
    return name + " was darkened in light mode and lightened in dark mode so the menu stays readable.";
  if (adjustedLight) return name + " was darkened in light mode so the menu stays readable.";
  if (adjustedDark) return name + " was lightened in dark mode so the menu stays readable.";
  return std::nullopt;
}

}  // namespace wf
