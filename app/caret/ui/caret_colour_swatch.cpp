/*
 * Paints a round button and limits its clicks to the circle that fits its square. The setters
 * store a look and ask for a repaint, and the button's checked flag decides whether the ring is
 * drawn.
 */
#include "app/caret/ui/caret_colour_swatch.h"

#include <QPainter>

namespace wf {

CaretColourSwatch::CaretColourSwatch(const QString& name, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent) {
  // QAbstractButton ignores setChecked on a button that is not checkable, so the ring depends on
  // this.
  setCheckable(true);
  setToolTip(name);
  setAccessibleName(name);
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

void CaretColourSwatch::setFill(const QColor& fill) {
  fill_ = fill;
  update();
}

void CaretColourSwatch::setSelected(bool selected) { setChecked(selected); }

void CaretColourSwatch::setRingColour(const QColor& colour) {
  ring_ = colour;
  update();
}

void CaretColourSwatch::setGlyph(const QPixmap& glyph) {
  glyph_ = glyph;
  update();
}

// Compares squared distances, which avoids a square root. Point (12, 1) gives 0 + 121, within 144,
// and hits.
bool CaretColourSwatch::hitButton(const QPoint& position) const {
  const QPointF centre = QRectF(rect()).center();
  const QPointF offset = QPointF(position) - centre;
  return offset.x() * offset.x() + offset.y() * offset.y() <= (side / 2.0) * (side / 2.0);
}

void CaretColourSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill_);
  painter.drawEllipse(centre, circleDiameter / 2, circleDiameter / 2);
  if (isChecked()) {
    // The radius is 12 - 0.75 = 11.25, so the stroke covers 10.5 to 12 and leaves 1.5 points to
    // the fill's edge at 9.
    const qreal radius = side / 2.0 - ringWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ring_, ringWidth));
    painter.drawEllipse(centre, radius, radius);
  }
  if (!glyph_.isNull()) {
    // Pixmap sizes are in device pixels: 18 pixels at ratio 2 are 9 points, drawn from 12 - 4.5 =
    // 7.5.
    const QSizeF size = QSizeF(glyph_.size()) / glyph_.devicePixelRatio();
    painter.drawPixmap(QPointF(centre.x() - size.width() / 2, centre.y() - size.height() / 2), glyph_);
  }
}

}  // namespace wf
