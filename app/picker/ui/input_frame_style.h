#pragma once
// The style of our windows' inputs (the settings, the notebook, the comment
// popup): the application's style with the edges of text fields, text areas
// and lists, spin boxes, combo boxes, checkboxes and radio buttons drawn
// again in the edge colour of controlEdgeColour, from the palette's window
// and secondary text. Fusion derives those
// edges from the window colour alone, a shade darker, which on a dark
// window leaves an input all but invisible. Fills, texts and focus rings
// stay the application style's own; under a style other than Fusion, whose
// edges have other shapes, nothing is redrawn.
//
// A combo box's list opens as a list in the window's own colours: drawn as
// a menu, its items would take the application's menu palette, the
// desktop's, light in a dark window.
//
// A widget's own style does not pass to its children (only the
// application's does), so applyTo() hands the style to a window and to
// every widget that is in it or joins it later, at any depth.
//
// Main thread only.
#include <QColor>
#include <QPalette>
#include <QProxyStyle>

class QWidget;

namespace wf {

class InputFrameStyle final : public QProxyStyle {
 public:
  // Draws `window` and everything in it, now and later, in the style (one
  // style per window, owned by it; best called once the window's own
  // widgets are in it). A window already drawn so is left as it is.
  static void applyTo(QWidget& window);

  // The edge colour of an input drawn with `palette`.
  static QColor frameColour(const QPalette& palette);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  InputFrameStyle();
  // Gives `widget` and its descendants the style and watches them for new
  // children.
  void adopt(QWidget& widget);

  // Whether the base style's edges are Fusion's, the shapes redrawn here.
  bool redraws_;
};

}  // namespace wf
