#include "app/notebook/ui/today_button.h"

#include <QPainter>

#include "app/picker/ui/theme_colour.h"

namespace wf {

namespace {

constexpr int horizontalPadding = 8;
constexpr int buttonVerticalPadding = 3;

}  // namespace

TodayButton::TodayButton(QWidget* parent) : QAbstractButton(parent) {
  setText(QStringLiteral("Today"));
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setOn(false);
}

QFont TodayButton::labelFont(bool bold) const {
  QFont label = font();
  label.setPixelSize(12);
  label.setBold(bold);
  return label;
}

void TodayButton::setOn(bool on) {
  setChecked(on);
  setToolTip(on ? QStringLiteral("Show all dates") : QStringLiteral("Show today only"));
  update();
}

QSize TodayButton::sizeHint() const {
  // As wide as the bold label, so switching does not move the toolbar.
  const QFontMetrics metrics(labelFont(true));
  return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding, metrics.height() + 2 * buttonVerticalPadding};
}

void TodayButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isChecked()) {
    QColor tint = accentColour(palette());
    tint.setAlphaF(0.15f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
  }
  painter.setFont(labelFont(isChecked()));
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace wf
