#include "app/notebook/ui/symbol_image.h"

#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace wf {

namespace {

QPainterPath star(const QRectF& box) {
  const QPointF centre = box.center() + QPointF(0, box.height() * 0.04);
  const double outer = box.width() / 2;
  const double inner = outer * 0.45;
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    if (i == 0)
      path.moveTo(point);
    else
      path.lineTo(point);
  }
  path.closeSubpath();
  return path;
}

}  // namespace

void drawSymbol(QPainter& painter, std::string_view name, const QRectF& square, const QColor& colour) {
  const double s = std::min(square.width(), square.height());
  const QRectF box(square.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
  const double line = std::max(1.0, s / 11);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, line);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QRectF inset = box.adjusted(line / 2, line / 2, -line / 2, -line / 2);
  if (name == "star") {
    painter.drawPath(star(inset));
  } else if (name == "star.fill") {
    painter.setBrush(colour);
    painter.drawPath(star(inset));
  } else if (name == "doc.on.doc") {
    // A sheet in front and, up and to the right, the part of the sheet
    // behind it that shows.
    const double w = inset.width() * 0.64, h = inset.height() * 0.76, r = s * 0.1;
    const QRectF front(inset.left(), inset.bottom() - h, w, h);
    const QRectF back(inset.right() - w, inset.top(), w, h);
    painter.drawRoundedRect(front, r, r);
    QPainterPath behind;
    behind.moveTo(back.left(), front.top());
    behind.lineTo(back.left(), back.top() + r);
    behind.quadTo(back.topLeft(), QPointF(back.left() + r, back.top()));
    behind.lineTo(back.right() - r, back.top());
    behind.quadTo(back.topRight(), QPointF(back.right(), back.top() + r));
    behind.lineTo(back.right(), back.bottom() - r);
    behind.quadTo(back.bottomRight(), QPointF(back.right() - r, back.bottom()));
    behind.lineTo(front.right(), back.bottom());
    painter.drawPath(behind);
  } else if (name == "trash") {
    const double top = inset.top() + inset.height() * 0.2;
    painter.drawLine(QPointF(inset.left(), top), QPointF(inset.right(), top));
    const double handle = inset.width() * 0.36;
    painter.drawLine(QPointF(inset.center().x() - handle / 2, inset.top()),
                     QPointF(inset.center().x() + handle / 2, inset.top()));
    QPainterPath can;
    const double x0 = inset.left() + inset.width() * 0.14, x1 = inset.right() - inset.width() * 0.14;
    can.moveTo(x0, top);
    can.lineTo(x0 + inset.width() * 0.06, inset.bottom());
    can.lineTo(x1 - inset.width() * 0.06, inset.bottom());
    can.lineTo(x1, top);
    painter.drawPath(can);
    const double midTop = top + inset.height() * 0.18, midBottom = inset.bottom() - inset.height() * 0.14;
    for (double f : {0.38, 0.62}) {
      const double x = inset.left() + inset.width() * f;
      painter.drawLine(QPointF(x, midTop), QPointF(x, midBottom));
    }
  }
  painter.restore();
}

QIcon symbolIcon(std::string_view name, int size, const QColor& colour) {
  QIcon icon;
  for (qreal ratio : {1.0, 2.0}) {
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawSymbol(painter, name, QRectF(0, 0, size, size), colour);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace wf
