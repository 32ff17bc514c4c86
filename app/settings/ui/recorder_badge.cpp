/*
 * Runs the recording state of a badge and draws it, while a subclass supplies the text and decides
 * what a key means. Recording puts an event filter on the whole application, so keys reach
 * keyPressedWhileRecording() wherever the focus is, until stopRecording() takes the filter off.
 * The badge does not stop by itself after a key; the subclass has to call stopRecording().
 */
#include "app/settings/ui/recorder_badge.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/settings/ui/settings_style.h"

namespace wf {

namespace {
// The room left and right of the text.
constexpr int badgeMargin = 6;
// The text keeps that room clear inside the outline drawn while recording
// (1.5 points wide, half a point in from the edge).
constexpr int badgeTextInset = badgeMargin + 2;
}  // namespace

RecorderBadge::RecorderBadge(Width width, Highlight highlight, QWidget* parent)
    : QWidget(parent), width_(width), highlight_(highlight) {
  setFont(settings_style::monospacedFont(settings_style::bodyPoints));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(width == Width::exactly90 ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

RecorderBadge::~RecorderBadge() {
  // Not stopRecording(): that calls recordingChanged() and text(), which are pure virtual once the
  // subclass part is gone.
  if (recording_) qApp->removeEventFilter(this);
}

void RecorderBadge::startRecording() {
  if (recording_) return;
  recording_ = true;
  qApp->installEventFilter(this);
  // The flag is set before the subclass is told, and the text is read last, so both see the new
  // state.
  recordingChanged(true);
  textChanged();
}

void RecorderBadge::stopRecording() {
  // Makes a second call harmless, such as hiding a badge that has already stopped, and gives the
  // subclass one end for each start.
  if (!recording_) return;
  recording_ = false;
  qApp->removeEventFilter(this);
  recordingChanged(false);
  textChanged();
}

void RecorderBadge::textChanged() {
  setAccessibleName(text());
  updateGeometry();
  update();
}

QFont RecorderBadge::textFont() const {
  QFont shown = font();
  const QString shownText = text();
  // A badge 90 wide leaves 90 - 2 * 8 = 74 for the text.
  const int room = width() - 2 * badgeTextInset;
  // Never below the caption size.
  while (QFontMetrics(shown).horizontalAdvance(shownText) > room &&
         shown.pixelSize() > int(settings_style::captionPoints))
    shown.setPixelSize(shown.pixelSize() - 1);
  return shown;
}

QSize RecorderBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  const int height = metrics.height() + 6;
  if (width_ == Width::exactly90) return {90, height};
  return {std::max(120, metrics.horizontalAdvance(text()) + 2 * badgeTextInset), height};
}

bool RecorderBadge::eventFilter(QObject*, QEvent* event) {
  if (!recording_) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // No shortcut of the window fires while a key is being recorded.
    event->accept();
    // Accepting the override makes Qt send the key as an ordinary press, which the next branch
    // then records.
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    keyPressedWhileRecording(static_cast<const QKeyEvent&>(*event));
    return true;
  }
  return false;
}

void RecorderBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half of the 1.5-point outline lies outside its path, so this inset keeps it from being cut off
  // at the edge.
  const QRectF area = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  QPainterPath shape;
  shape.addRoundedRect(area, 6, 6);
  const QColor highlight = highlight_ == Highlight::accent
                                ? palette().color(QPalette::Highlight)
                                : settings_style::tintColour(settings_style::Tint::warning, palette());
  QColor fill = recording_ ? highlight : palette().color(QPalette::PlaceholderText);
  fill.setAlphaF(recording_ ? 0.2f : 0.1f);
  painter.fillPath(shape, fill);
  if (recording_) painter.strokePath(shape, QPen(highlight, 1.5));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(textFont());
  // This rectangle is 4 wider than the room textFont() fits to, so centred text that fits stays 8
  // from each side.
  painter.drawText(rect().adjusted(badgeMargin, 3, -badgeMargin, -3), Qt::AlignCenter, text());
}

void RecorderBadge::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !recording_) startRecording();
}

void RecorderBadge::hideEvent(QHideEvent* event) {
  stopRecording();
  QWidget::hideEvent(event);
}

}  // namespace wf
