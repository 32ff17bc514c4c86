/*
 * Keeps the whole text aside and shows a version shortened to the current width, worked out anew
 * on each resize.
 */
#include "app/settings/ui/middle_elided_label.h"

#include <QFontMetrics>

namespace wf {

MiddleElidedLabel::MiddleElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), fullText_(text) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setToolTip(text);
  // The shown text changes with the width, so the width must not depend on its size hint in turn.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  elide();
}

QSize MiddleElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void MiddleElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  elide();
}

void MiddleElidedLabel::elide() {
  // Before layout the width may be zero, hence the minimum of 1.
  const int width = std::max(1, contentsRect().width());
  setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, width));
}

}  // namespace wf
