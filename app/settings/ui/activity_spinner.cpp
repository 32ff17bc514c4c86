/*
 * Draws a ring of fading spokes and moves its bright one with a timer that starts on show and
 * stops on hide. The timer only advances phase_ and asks for a repaint; paintEvent works out every
 * spoke from phase_.
 */
#include "app/settings/ui/activity_spinner.h"

#include <QPainter>
#include <cmath>

namespace wf {

ActivitySpinner::ActivitySpinner(MainQueue& mainQueue, QWidget* parent) : QWidget(parent), mainQueue_(mainQueue) {
  setFixedSize(side, side);
  setAccessibleName(QStringLiteral("In progress"));
}

void ActivitySpinner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A second show event while the timer runs must not start another.
  if (timer_.isValid()) return;
  timer_ = mainQueue_.scheduleRepeating(stepSeconds, [this] {
    phase_ = (phase_ + 1) % spokes;
    update();
  });
}

void ActivitySpinner::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // phase_ is kept, so the next show goes on from the same spoke.
  timer_.invalidate();
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(width() / 2.0, height() / 2.0);
  // With side 16 this is 7; the round cap adds 0.8, which still fits the half width of 8.
  const qreal outer = side / 2.0 - 1;
  const qreal inner = outer * 0.45;
  QColor colour = palette().color(QPalette::PlaceholderText);
  for (int spoke = 0; spoke < spokes; ++spoke) {
    // The brightest spoke leads; those behind it fade.
    const int behind = (phase_ - spoke + spokes) % spokes;
    // Runs from 1.0 for the leading spoke to 0.2 for the last of 8. In phase 1, spoke 3 is (1 - 3
    // + 8) % 8 = 6 behind and gets about 0.31.
    colour.setAlphaF(1.0 - 0.8 * behind / (spokes - 1));
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    const qreal angle = 2 * M_PI * spoke / spokes - M_PI / 2;
    painter.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                     QPointF(std::cos(angle) * outer, std::sin(angle) * outer));
  }
}

}  // namespace wf
