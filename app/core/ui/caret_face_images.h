#pragma once
// Caret's faces for the tray: our own single-colour drawings, one per image
// name of Caret's state model ("CaretIdle", "CaretWorkingA", ...), drawn
// black on transparent. Linux trays do not tint pictures the way a macOS
// menu bar tints template images, so tinted() gives a picture the colour
// the tray's text has.
#include <QColor>
#include <QImage>
#include <span>
#include <string_view>

namespace wf {

struct CaretFaceImages {
  // The faces' size in points.
  static constexpr int pointSize = 18;

  // Every face name.
  static std::span<const std::string_view> names();

  // The face drawn at `scale` device pixels per point; a null image for a
  // name that has no face.
  static QImage face(std::string_view name, qreal scale);

  // The picture with every pixel's colour replaced by `colour`, keeping its
  // transparency.
  static QImage tinted(const QImage& image, const QColor& colour);
};

}  // namespace wf
