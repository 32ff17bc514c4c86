#pragma once
// The window of the keyboard popups and of Caret's feedback bubble: a
// frameless window above ordinary windows, with a see-through background
// whose content draws the rounded shape. Made with `takesFocus` fixed:
//
// - true: the panel can take the keyboard and receives key presses and
//   clicks (the picker, the comment popup);
// - false: it never takes focus or input; clicks fall through to whatever
//   lies beneath, like a tool tip (the feedback bubble).
//
// Its content view is a FloatingPanelBackground filling the panel until a
// user replaces it. The panel stays when the application loses the front.
//
// Main thread only.
#include <QPalette>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <optional>

#include "app/caret/app_appearance.h"

namespace wf {

class FloatingPanel final : public QWidget {
 public:
  FloatingPanel(QSize size, bool takesFocus);
  ~FloatingPanel() override;

  bool takesFocus() const { return takesFocus_; }

  // The view that fills the panel.
  QWidget* contentView() const { return content_; }
  // Replaces the content view (the previous one is deleted); the panel owns
  // the new one and keeps it filling the panel.
  void setContentView(QWidget* view);

  // The radius of the rounded shape its content draws (the background's
  // by default). Where windows cannot be see-through (an X11 desktop
  // without a compositing manager shows their clear pixels black) the
  // window itself is cut to that shape.
  void setCornerRadius(qreal radius);

  // Light or dark for what the panel draws; none: as the application's
  // windows are drawn.
  std::optional<ColourScheme> colourScheme() const { return colourScheme_; }
  void setColourScheme(std::optional<ColourScheme> scheme);

  // The scheme that the colours of `widget` resolve in: the one its panel
  // was given, else the one its palette is drawn in (a dark window colour
  // means dark).
  static ColourScheme colourSchemeOf(const QWidget& widget);
  static ColourScheme colourSchemeOf(const QPalette& palette);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void cutToShapeUnlessSeeThrough();

  const bool takesFocus_;
  qreal cornerRadius_;
  QPointer<QWidget> content_;
  std::optional<ColourScheme> colourScheme_;
};

}  // namespace wf
