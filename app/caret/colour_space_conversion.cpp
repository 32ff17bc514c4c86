#include "app/caret/colour_space_conversion.h"

#include <array>
#include <cmath>

namespace wf {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

struct Chromaticity {
  double x;
  double y;
};

constexpr Vector xyzOf(Chromaticity c) { return {c.x / c.y, 1.0, (1.0 - c.x - c.y) / c.y}; }

constexpr Matrix inverse(const Matrix& m) {
  double a = m[0][0], b = m[0][1], c = m[0][2];
  double d = m[1][0], e = m[1][1], f = m[1][2];
  double g = m[2][0], h = m[2][1], i = m[2][2];
  double cofactorA = e * i - f * h, cofactorB = f * g - d * i, cofactorC = d * h - e * g;
  double determinant = a * cofactorA + b * cofactorB + c * cofactorC;
  return {{{cofactorA / determinant, (c * h - b * i) / determinant, (b * f - c * e) / determinant},
           {cofactorB / determinant, (a * i - c * g) / determinant, (c * d - a * f) / determinant},
           {cofactorC / determinant, (b * g - a * h) / determinant, (a * e - b * d) / determinant}}};
}

constexpr Vector times(const Matrix& m, const Vector& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

constexpr Matrix times(const Matrix& a, const Matrix& b) {
  Matrix result{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      result[row][column] = a[row][0] * b[0][column] + a[row][1] * b[1][column] + a[row][2] * b[2][column];
  return result;
}

// Linear RGB to XYZ for three primaries and a white point: the primaries'
// XYZ (at Y = 1) as columns, each scaled so that RGB (1, 1, 1) is white.
constexpr Matrix rgbToXyz(Chromaticity red, Chromaticity green, Chromaticity blue, Chromaticity white) {
  Vector r = xyzOf(red), g = xyzOf(green), b = xyzOf(blue);
  Matrix primaries = {{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
  Vector scale = times(inverse(primaries), xyzOf(white));
  Matrix result = primaries;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) result[row][column] *= scale[column];
  return result;
}

constexpr Chromaticity d65 = {0.3127, 0.3290};
constexpr Matrix srgbToXyz = rgbToXyz({0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, d65);
constexpr Matrix displayP3ToXyz = rgbToXyz({0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, d65);
constexpr Matrix genericRgbToXyz = rgbToXyz({0.625, 0.340}, {0.280, 0.595}, {0.155, 0.070}, d65);

constexpr Matrix displayP3ToSrgb = times(inverse(srgbToXyz), displayP3ToXyz);
constexpr Matrix genericRgbToSrgb = times(inverse(srgbToXyz), genericRgbToXyz);

double srgbToLinear(double c) {
  double magnitude = std::fabs(c);
  double linear = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
  return std::copysign(linear, c);
}

double linearToSrgb(double l) {
  double magnitude = std::fabs(l);
  double encoded = magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
  return std::copysign(encoded, l);
}

double gamma18ToLinear(double c) { return std::copysign(std::pow(std::fabs(c), 1.8), c); }

}  // namespace

std::optional<SrgbChannels> convertToSrgb(RgbColourSpace space, double red, double green, double blue) {
  if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue)) return std::nullopt;
  if (space == RgbColourSpace::srgb) return SrgbChannels{red, green, blue};

  Vector linear;
  const Matrix* toSrgb;
  if (space == RgbColourSpace::displayP3) {
    linear = {srgbToLinear(red), srgbToLinear(green), srgbToLinear(blue)};
    toSrgb = &displayP3ToSrgb;
  } else {
    linear = {gamma18ToLinear(red), gamma18ToLinear(green), gamma18ToLinear(blue)};
    toSrgb = &genericRgbToSrgb;
  }
  Vector srgb = times(*toSrgb, linear);
  SrgbChannels result{linearToSrgb(srgb[0]), linearToSrgb(srgb[1]), linearToSrgb(srgb[2])};
  if (!std::isfinite(result.red) || !std::isfinite(result.green) || !std::isfinite(result.blue)) return std::nullopt;
  return result;
}

}  // namespace wf
