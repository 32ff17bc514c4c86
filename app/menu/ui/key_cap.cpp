#include "app/menu/ui/key_cap.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"

namespace wf {

namespace {

constexpr qreal minimumSide = 16;
constexpr qreal horizontalRoom = 4;
constexpr qreal cornerRadius = 4;

}  // namespace

const QFont& keyCapFont() {
  static const QFont font = systemFont(11, QFont::Medium, true);
  return font;
}

QSizeF keyCapSize(const QString& label) {
  const QFontMetricsF metrics(keyCapFont());
  return {std::max(minimumSide, metrics.horizontalAdvance(label) + 2 * horizontalRoom),
          std::max(minimumSide, metrics.height())};
}

void paintKeyCap(QPainter& painter, QPointF origin, const QString& label, const QColor& text, const QColor& outline) {
  const QRectF cap(origin, keyCapSize(label));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
  painter.setPen(QPen(outline, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shape);
  if (label == vetchKeyLabel) {
    // The desktop's monospaced font draws the Caps Lock sign at half the
    // cap's height in hairlines, and in its outline it reads as an "i":
    // the key's own symbol stands in its place, as high as the font.
    const qreal side = keyCapFont().pixelSize();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap symbol = SystemSymbol::bundledPixmap("capslock.fill", side, text, ratio);
    painter.drawPixmap(QPointF(cap.center().x() - side / 2, cap.center().y() - side / 2), symbol);
  } else {
    painter.setFont(keyCapFont());
    painter.setPen(text);
    painter.drawText(cap, Qt::AlignCenter, label);
  }
  painter.restore();
}

KeyBadge::KeyBadge(QString modifiers, QWidget* parent) : QWidget(parent), modifiers_(std::move(modifiers)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KeyBadge::setColour(const QColor& colour) {
  colour_ = colour;
  update();
}

QSize KeyBadge::sizeHint() const { return keyCapSize(modifiers_).toSize() + QSize(1, 0); }

void KeyBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QSizeF size = keyCapSize(modifiers_);
  paintKeyCap(painter, QPointF(0, (height() - size.height()) / 2), modifiers_, colour_, colour_);
}

}  // namespace wf
