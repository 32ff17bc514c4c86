#include "app/menu/ui/menu_row.h"

#include <QPainter>
#include <QPainterPath>

#include "app/caret/ui/theme_colours.h"

namespace wf {

MenuRow::MenuRow(Qt::Alignment alignment, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), content_(new QHBoxLayout(this)) {
  content_->setContentsMargins(8, 0, 8, 0);
  content_->setAlignment(alignment | Qt::AlignVCenter);
  setFont(systemFont(13));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumHeight(minimumHeight);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
  QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

void MenuRow::setHighlightColour(const QColor& colour) {
  highlight_ = colour;
  update();
}

QSize MenuRow::sizeHint() const {
  QSize content = content_->sizeHint();
  return {content.width(), std::max(minimumHeight, content.height())};
}

void MenuRow::paintEvent(QPaintEvent*) {
  if (!hovered_ && !hasFocus()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  painter.fillPath(shape, highlight_);
}

void MenuRow::enterEvent(QEnterEvent* event) {
  hovered_ = isEnabled();
  update();
  QAbstractButton::enterEvent(event);
}

void MenuRow::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace wf
