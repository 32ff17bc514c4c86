/*
 * Builds a frameless top-level window around one content widget and keeps that widget at the
 * window's full size. The focus choice made at construction sets the window flags and is applied
 * again to each content view that is put in. Resizing and changing the radius both end in the same
 * step, which either clears the window's mask or cuts it to the rounded shape. Drawing is left to
 * the content, which asks colourSchemeOf for light or dark.
 */
#include "app/picker/ui/floating_panel.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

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

// X11 windows are see-through only while a compositing manager runs; Qt's
// X11 platform knows whether one does. Other platforms always compose.
bool windowsSeeThrough() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  QScreen* screen = QGuiApplication::primaryScreen();
  // If the platform interface or the screen is missing, the answer is yes, so the window is left
  // uncut.
  return !native || !screen || native->nativeResourceForScreen("compositingenabled", screen) != nullptr;
}

}  // namespace

FloatingPanel::FloatingPanel(QSize size, bool takesFocus)
    : QWidget(nullptr, flagsFor(takesFocus)),
      takesFocus_(takesFocus),
      cornerRadius_(FloatingPanelBackground::cornerRadius) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  if (!takesFocus_) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }
  // Comes before the content is set, because setContentView takes its geometry from rect().
  resize(size);
  setContentView(new FloatingPanelBackground(this));
}

FloatingPanel::~FloatingPanel() = default;

void FloatingPanel::setContentView(QWidget* view) {
  // Without this return, setting the current view again would delete it and then use it.
  if (content_ == view) return;
  // The guarded pointer is null if the view was already destroyed elsewhere, and deleting null
  // does nothing.
  delete content_.data();
  content_ = view;
  if (!view) return;
  view->setParent(this);
  view->setGeometry(rect());
  if (!takesFocus_) view->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Qt hides a widget when its parent changes, so it has to be shown again.
  view->show();
}

void FloatingPanel::setColourScheme(std::optional<ColourScheme> scheme) {
  colourScheme_ = scheme;
  update();
  // The content reads the scheme while painting, so it must be repainted too.
  if (content_) content_->update();
}

ColourScheme FloatingPanel::colourSchemeOf(const QPalette& palette) {
  // Lightness runs from 0 to 255, so 127 counts as dark and 128 as light.
  return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? ColourScheme::dark
                                                                             : ColourScheme::light;
}

ColourScheme FloatingPanel::colourSchemeOf(const QWidget& widget) {
  // Looks at the top-level window, so a widget nested at any depth finds its panel's scheme.
  if (const auto* panel = dynamic_cast<const FloatingPanel*>(widget.window()); panel && panel->colourScheme_)
    return *panel->colourScheme_;
  return colourSchemeOf(widget.palette());
}

void FloatingPanel::setCornerRadius(qreal radius) {
  cornerRadius_ = radius;
  cutToShapeUnlessSeeThrough();
}

void FloatingPanel::cutToShapeUnlessSeeThrough() {
  // Clearing matters too: a mask set earlier would otherwise remain after a compositing manager
  // starts.
  if (windowsSeeThrough()) clearMask();
  else setMask(FloatingPanelBackground::roundedRegion(rect(), cornerRadius_));
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (content_) content_->setGeometry(rect());
  cutToShapeUnlessSeeThrough();
}

}  // namespace wf
