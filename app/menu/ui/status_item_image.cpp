#include "app/menu/ui/status_item_image.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/menu/status_item_layout.h"

namespace wf {

QImage makeStatusItemImage(const QImage& image, const QString& text, const QFont& font) {
  if (text.isEmpty()) return image;
  const QFontMetricsF metrics(font);
  const QSizeF face = image.deviceIndependentSize();
  const double textHeight = metrics.height();
  const auto layout = StatusItemLayout::make(face.width(), face.height(), metrics.horizontalAdvance(text), textHeight);

  const qreal scale = image.devicePixelRatio();
  QImage result(static_cast<int>(std::ceil(layout.width * scale)), static_cast<int>(std::ceil(layout.height * scale)),
                QImage::Format_ARGB32_Premultiplied);
  result.setDevicePixelRatio(scale);
  result.fill(Qt::transparent);

  QPainter painter(&result);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.drawImage(QRectF(QPointF(0, layout.imageY), face), image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(layout.textX, layout.textY + metrics.ascent()), text);
  return result;
}

QImage makeSquareStatusItemImage(const QImage& face, const QString& text, const QFont& font, double side) {
  const qreal scale = face.devicePixelRatio();
  const int pixels = static_cast<int>(std::lround(side * scale));
  QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  result.fill(Qt::transparent);
  QPainter painter(&result);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Drawn in device pixels, so the text's size is a whole number of them
  // and its strokes fall on the pixel grid.
  QImage rawFace = face;
  rawFace.setDevicePixelRatio(1);
  painter.drawImage(QPoint((pixels - rawFace.width()) / 2, 0), rawFace);

  const QRect room(0, rawFace.height(), pixels, pixels - rawFace.height());
  QFont bold = font;
  bold.setWeight(QFont::Bold);
  bold.setHintingPreference(QFont::PreferFullHinting);
  // The largest whole pixel size whose ink fits the room.
  QRectF ink;
  for (int size = std::max(4, room.height() * 2); size >= 4; --size) {
    bold.setPixelSize(size);
    ink = QFontMetricsF(bold).tightBoundingRect(text);
    if (ink.width() <= room.width() && ink.height() <= room.height()) break;
  }
  painter.setFont(bold);
  painter.setPen(Qt::black);
  // The ink centred in the room.
  const QPointF origin(room.left() + (room.width() - ink.width()) / 2 - ink.left(),
                       room.top() + (room.height() - ink.height()) / 2 - ink.top());
  painter.drawText(QPointF(std::round(origin.x()), std::round(origin.y())), text);
  painter.end();
  result.setDevicePixelRatio(scale);
  return result;
}

}  // namespace wf
