#include "app/core/ui/tray_icon_image.h"

#include <cmath>

#include "app/core/ui/caret_face_images.h"
#include "app/menu/tray_slot.h"
#include "app/menu/ui/status_item_image.h"

namespace wf {

QImage makeTrayIconImage(const std::string& imageName, const std::optional<std::string>& statusText,
                         const QFont& font, const QColor& colour, qreal scale, std::optional<double> squareSide) {
  const bool hasText = statusText && !statusText->empty();
  // The face's size in points: its own, or in a square slot the whole
  // square alone and a little under half of it above the minutes.
  const double facePoints = !squareSide ? CaretFaceImages::pointSize : hasText ? std::round(*squareSide * 0.45) : *squareSide;
  const qreal faceScale = scale * facePoints / CaretFaceImages::pointSize;
  QImage face = CaretFaceImages::face(imageName, faceScale);
  if (face.isNull()) face = CaretFaceImages::face("CaretIdle", faceScale);
  face.setDevicePixelRatio(scale);
  QImage picture = face;
  if (hasText) {
    const QString text = QString::fromStdString(squareSide ? TraySlot::squareText(*statusText) : *statusText);
    picture = squareSide ? makeSquareStatusItemImage(face, text, font, *squareSide)
                         : makeStatusItemImage(face, text, font);
  }
  return CaretFaceImages::tinted(picture, colour);
}

}  // namespace wf
