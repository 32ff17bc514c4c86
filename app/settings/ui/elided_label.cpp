/*
 * Keeps the whole text apart from the drawn one and works out the drawn one again when the text,
 * the width or the font changes, so QLabel's own text() may return the shortened form.
 */
#include "app/settings/ui/elided_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace wf {

ElidedLabel::ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent), mode_(mode) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
  fullText_ = text;
  setToolTip(text);
  elide();
}

// A minimum width of 0 lets a layout make the label narrower than its text.
QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) elide();
}

void ElidedLabel::elide() {
  const int width = std::max(1, contentsRect().width());
  setText(fontMetrics().elidedText(fullText_, mode_, width));
}

}  // namespace wf
