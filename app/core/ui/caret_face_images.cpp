/*
 * Draws a named face from its SVG resource into a square transparent image, and recolours a
 * finished image through its alpha, so that face and text can be composed first and tinted
 * together.
 */
#include "app/core/ui/caret_face_images.h"

#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <array>
#include <cmath>

// The faces are compiled into a static library, whose resources are
// registered only when asked for by name.
static void registerFaceResources() { Q_INIT_RESOURCE(faces); }

namespace wf {

namespace {

constexpr std::array<std::string_view, 8> faceNames = {
    "CaretIdle",      "CaretWorkingA",    "CaretWorkingB", "CaretPaused",
    "CaretListening", "CaretMeetingSoon", "CaretSaved",    "CaretOops",
};

}  // namespace

std::span<const std::string_view> CaretFaceImages::names() { return faceNames; }

QImage CaretFaceImages::face(std::string_view name, qreal scale) {
  bool known = false;
  for (std::string_view face : faceNames) known = known || face == name;
  if (!known) return {};
  static const bool registered = (registerFaceResources(), true);
  (void)registered;
  QSvgRenderer renderer(QStringLiteral(":/caret/faces/") + QString::fromUtf8(name.data(), name.size()) +
                        QStringLiteral(".svg"));
  if (!renderer.isValid()) return {};
  // Rounded, not cut: a 10 point face at scale 1 arrives as 10/18 and must give 10 pixels even if
  // the product falls just short.
  const int pixels = static_cast<int>(std::lround(pointSize * scale));
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, pixels, pixels));
  painter.end();
  // Set after painting, since the rectangle above is in pixels; set earlier, the painter would
  // scale by it again.
  image.setDevicePixelRatio(scale);
  return image;
}

QImage CaretFaceImages::tinted(const QImage& image, const QColor& colour) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&result);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  // The painter counts in points here: 36 pixels at ratio 2 are filled as 18 by 18.
  painter.fillRect(QRectF(QPointF(0, 0), result.deviceIndependentSize()), colour);
  painter.end();
  return result;
}

}  // namespace wf
