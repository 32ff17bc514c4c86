#include "app/picker/ui/floating_panel.h"

#include <QResizeEvent>

#include "app/picker/ui/floating_panel_background.h"

namespace wf {

namespace {

Qt::WindowFlags flagsFor(bool takesFocus) {
  const Qt::WindowFlags always = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
  if (takesFocus) return Qt::Tool | always;
  // A tool tip's window type keeps the window manager from giving it the
  // keyboard or a place in the window list.
  return Qt::ToolTip | always | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput;
}

}  // namespace

FloatingPanel::FloatingPanel(QSize size, bool takesFocus) : QWidget(nullptr, flagsFor(takesFocus)), takesFocus_(takesFocus) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  if (!takesFocus_) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }
  resize(size);
  setContentView(new FloatingPanelBackground(this));
}

FloatingPanel::~FloatingPanel() = default;

void FloatingPanel::setContentView(QWidget* view) {
  if (content_ == view) return;
  delete content_.data();
  content_ = view;
  if (!view) return;
  view->setParent(this);
  view->setGeometry(rect());
  if (!takesFocus_) view->setAttribute(Qt::WA_TransparentForMouseEvents);
  view->show();
}

void FloatingPanel::setColourScheme(std::optional<ColourScheme> scheme) {
  colourScheme_ = scheme;
  update();
  if (content_) content_->update();
}

ColourScheme FloatingPanel::colourSchemeOf(const QPalette& palette) {
  return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? ColourScheme::dark
                                                                             : ColourScheme::light;
}

ColourScheme FloatingPanel::colourSchemeOf(const QWidget& widget) {
  if (const auto* panel = dynamic_cast<const FloatingPanel*>(widget.window()); panel && panel->colourScheme_)
    return *panel->colourScheme_;
  return colourSchemeOf(widget.palette());
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (content_) content_->setGeometry(rect());
}

}  // namespace wf
