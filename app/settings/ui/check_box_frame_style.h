#pragma once
// The style of the settings checkboxes: the application's style with the
// box's frame drawn in a colour taken from the palette between the window
// and the secondary text. The plain style derives the frame from the window
// colour alone, a shade darker, which on a dark window leaves an unchecked
// box all but invisible.
#include <QColor>
#include <QPalette>
#include <QProxyStyle>

namespace wf {

class CheckBoxFrameStyle final : public QProxyStyle {
 public:
  // The frame colour of a box drawn with `palette`.
  static QColor frameColour(const QPalette& palette);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace wf
