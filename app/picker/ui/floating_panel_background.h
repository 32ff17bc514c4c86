#pragma once
// The content of a floating panel: a rounded rectangle (radius 10) filled
// with the theme's background and edged with a one-point separator line,
// clipping what it holds to its shape. It paints with the iris preset and
// only roles whose light and dark colours are fixed, so every panel looks
// the same whatever caret colour is chosen; light or dark follows the
// scheme its panel draws in.
#include <QRegion>
#include <QWidget>

namespace wf {

class FloatingPanelBackground final : public QWidget {
 public:
  static constexpr qreal cornerRadius = 10;

  explicit FloatingPanelBackground(QWidget* parent = nullptr);

  // The pixels of a rectangle with rounded corners, for cutting a widget
  // or a window to it.
  static QRegion roundedRegion(const QRect& rect, qreal radius = cornerRadius);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace wf
