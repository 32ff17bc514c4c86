#include "app/settings/ui/wrapping_label.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "app/notebook/ui/note_wrap_mode.h"

namespace wf {

WrappingLabel::WrappingLabel(int width, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), width_(width), alignment_(alignment & Qt::AlignHorizontal_Mask) {
  setFixedWidth(width);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
  layOut();
}

void WrappingLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text);
  layOut();
}

QSize WrappingLabel::sizeHint() const { return {width_, int(std::ceil(textHeight_))}; }

void WrappingLabel::layOut() {
  layout_.clearLayout();
  layout_.setText(text_);
  layout_.setFont(font());
  QTextOption option(alignment_);
  // A run of thousands of characters with no place to break (a pattern
  // repeated until the field is full) is broken where each line is full,
  // reading each character once.
  option.setWrapMode(noteWrapMode(text_));
  layout_.setTextOption(option);
  qreal y = 0;
  layout_.beginLayout();
  for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
    line.setLineWidth(width_);
    line.setPosition({0, y});
    y += line.height();
  }
  layout_.endLayout();
  textHeight_ = text_.isEmpty() ? 0 : y;
  updateGeometry();
  update();
}

void WrappingLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  layout_.draw(&painter, QPointF(0, (height() - textHeight_) / 2));
}

void WrappingLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) layOut();
}

}  // namespace wf
