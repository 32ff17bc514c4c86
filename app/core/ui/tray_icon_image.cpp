#include "app/core/ui/tray_icon_image.h"

#include "app/core/ui/caret_face_images.h"
#include "app/menu/ui/status_item_image.h"

namespace wf {

QImage makeTrayIconImage(const std::string& imageName, const std::optional<std::string>& statusText,
                         const QFont& font, const QColor& colour, qreal scale) {
  QImage face = CaretFaceImages::face(imageName, scale);
  if (face.isNull()) face = CaretFaceImages::face("CaretIdle", scale);
  QImage picture = face;
  if (statusText && !statusText->empty())
    picture = makeStatusItemImage(face, QString::fromStdString(*statusText), font);
  return CaretFaceImages::tinted(picture, colour);
}

}  // namespace wf
