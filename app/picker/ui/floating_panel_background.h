#pragma once
// The content of a floating panel: a rounded rectangle (radius 10) filled
// with the theme's background and edged with a one-point line in a control
// edge's colour (control_edge_colour.h), which Caret's bubble wears too:
// the panels cast no shadow here, and a light panel over a white window
// keeps its outline only by its edge. It clips what it holds to its shape. It paints with the iris preset and
// only roles whose light and dark colours are fixed, so every panel looks
// the same whatever caret colour is chosen; light or dark follows the
// scheme its panel draws in.
#include <QColor>
#include <QRegion>
#include <QWidget>

#include "app/caret/app_appearance.h"

namespace wf {

class FloatingPanelBackground final : public QWidget {
 public:
  static constexpr qreal cornerRadius = 10;

  explicit FloatingPanelBackground(QWidget* parent = nullptr);

  // The pixels of a rectangle with rounded corners, for cutting a widget
  // or a window to it.
  static QRegion roundedRegion(const QRect& rect, qreal radius = cornerRadius);

  // The edge's colour in `scheme`.
  static QColor edgeColour(ColourScheme scheme);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace wf
