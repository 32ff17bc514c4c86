#include "widget/ui/desktop_color_scheme.h"

#include <QEvent>
#include <QGuiApplication>

namespace wf {

WidgetColorScheme desktopColorScheme(const QPalette& palette) {
  const int window = palette.color(QPalette::Active, QPalette::Window).lightness();
  const int text = palette.color(QPalette::Active, QPalette::WindowText).lightness();
  return window < text ? WidgetColorScheme::dark : WidgetColorScheme::light;
}

DesktopColorSchemeWatcher::DesktopColorSchemeWatcher(std::function<void(WidgetColorScheme)> changed)
    : changed_(std::move(changed)) {
  qGuiApp->installEventFilter(this);
}

DesktopColorSchemeWatcher::~DesktopColorSchemeWatcher() {
  if (qGuiApp) qGuiApp->removeEventFilter(this);
}

bool DesktopColorSchemeWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
    changed_(desktopColorScheme(QGuiApplication::palette()));
  return false;
}

}  // namespace wf
