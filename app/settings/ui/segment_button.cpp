/*
 * Draws one button of a segmented picker by hand, replacing QPushButton's own painting. The place
 * given at construction decides which corners are round and which edge is left out, and the
 * checked state decides the colours.
 */
#include "app/settings/ui/segment_button.h"

#include <QPainter>
#include <QPainterPath>

#include "app/picker/ui/input_frame_style.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {

namespace {

constexpr qreal segmentCornerRadius = 5;

// The segment's outline: rounded only where it ends the picker.
QPainterPath segmentOutline(const QRectF& box, SegmentButton::Place place) {
  // A fully rounded box is united with a square-cornered part that covers the corners to be
  // squared. For a box from 0.5 to 79.5, first adds the half from 40 rightwards, so just its left
  // corners stay round.
  QPainterPath shape;
  shape.addRoundedRect(box, segmentCornerRadius, segmentCornerRadius);
  QPainterPath square;
  if (place == SegmentButton::Place::first)
    square.addRect(box.adjusted(box.width() / 2, 0, 0, 0));
  else if (place == SegmentButton::Place::last)
    square.addRect(box.adjusted(0, 0, -box.width() / 2, 0));
  else
    square.addRect(box);
  return shape.united(square).simplified();
}

}  // namespace

SegmentButton::SegmentButton(const QString& title, Place place, QWidget* parent)
    : QPushButton(title, parent), place_(place) {
  setCheckable(true);
  setAutoDefault(false);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SegmentButton::sizeHint() const {
  const QFontMetrics metrics(font());
  // A title 30 wide would give 54, so the minimum of 64 holds; one 60 wide gives 84.
  return {std::max(64, metrics.horizontalAdvance(text()) + 24), metrics.height() + 10};
}

void SegmentButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  // Neighbours share one edge: each segment but the first leaves out its
  // left one, which the segment before it draws.
  const qreal left = place_ == Place::first ? 0.5 : -0.5;
  // Half-pixel insets centre the one-pixel pen on whole pixels. A left of -0.5 puts that edge
  // outside the widget, where it is clipped.
  const QPainterPath shape = segmentOutline(QRectF(rect()).adjusted(left, 0.5, -0.5, -0.5), place_);
  const QColor fill = isChecked() ? accentColour(colours) : colours.color(QPalette::Button);
  painter.fillPath(shape, fill);
  painter.strokePath(shape, QPen(isChecked() ? fill : InputFrameStyle::frameColour(colours), 1));
  if (hasFocus()) {
    painter.strokePath(segmentOutline(QRectF(rect()).adjusted(left + 1.5, 2, -2, -2), place_),
                       QPen(colours.color(QPalette::Highlight), 1.5));
  }
  painter.setPen(isChecked() ? onAccentColour(colours) : colours.color(QPalette::ButtonText));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace wf
