#include "app/menu/ui/status_item_image.h"

#include <QFontMetricsF>
#include <QPainter>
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

}  // namespace wf
