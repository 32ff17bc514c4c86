#include "app/settings/ui/check_box_frame_style.h"

#include <QPainter>
#include <QStyleOption>

namespace wf {

QColor CheckBoxFrameStyle::frameColour(const QPalette& palette) {
  // Three quarters of the way from the window to the secondary text: the
  // 3:1 contrast a control's edge needs, on light windows and dark.
  constexpr int towardsText = 75;
  const QColor window = palette.color(QPalette::Window);
  const QColor text = palette.color(QPalette::PlaceholderText);
  auto mix = [](int from, int to) { return from + (to - from) * towardsText / 100; };
  return QColor(mix(window.red(), text.red()), mix(window.green(), text.green()), mix(window.blue(), text.blue()));
}

void CheckBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  if (element != PE_IndicatorCheckBox) return;
  // The keyboard focus ring the style draws in place of the frame stays.
  if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) return;
  // The frame again, over the style's own on the same half-pixel grid.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->translate(0.5, 0.5);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(frameColour(option->palette)));
  painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

}  // namespace wf
