/*
 * Paints a bordered, rounded background from the palette and supplies the look of the rows placed
 * on it, so its colours follow the theme.
 */
#include "app/settings/ui/box_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "app/settings/ui/settings_style.h"

namespace wf {

// Keeps a layout's contents off the one-unit border.
BoxFrame::BoxFrame(QWidget* parent) : QWidget(parent) { setContentsMargins(1, 1, 1, 1); }

void BoxFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // Half a unit inwards, the pen of width 1 covers exactly the outermost unit instead of being
  // half cut off.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  painter.fillPath(shape, palette().color(QPalette::Base));
  painter.strokePath(shape, QPen(palette().color(QPalette::Mid), 1));
}

void setAlternatingBackground(QWidget& row, int index) {
  // The role set next is painted only with auto-fill on. Index 0 takes Base, index 1
  // AlternateBase.
  row.setAutoFillBackground(true);
  row.setBackgroundRole(index % 2 == 0 ? QPalette::Base : QPalette::AlternateBase);
}

QWidget* placeholderRow(const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("placeholder"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(10, 6, 10, 6);
  line->addWidget(settings_style::secondaryText(text, settings_style::bodyFont(), row));
  return row;
}

}  // namespace wf
