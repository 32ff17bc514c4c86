/*
 * Keeps one palette, applied_, on the top-level windows: open ones are recoloured when it changes,
 * later ones take it as they are polished. State and system colour changes both go through
 * scheduleUpdate, which compares palettes on a later event loop turn. The palette is set on
 * windows and not on the application, whose own palette still tells whether the system is dark.
 */
#include "app/core/ui/window_appearance.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "app/core/app_state.h"
#include "app/core/ui/app_palette.h"

namespace wf {

WindowAppearance::WindowAppearance(AppState& state, QObject* parent) : QObject(parent), state_(state) {
  // Computed before the filter goes in, because a Polish event reads it.
  applied_ = palette();
  // The controller publishes before its fields change; windows are
  // recoloured on the next turn, once per burst, when the palette differs.
  stateChange_ = state_.willChange.connect([this] { scheduleUpdate(); });
  qApp->installEventFilter(this);
  applyToOpenWindows();
}

WindowAppearance::~WindowAppearance() { qApp->removeEventFilter(this); }

bool WindowAppearance::systemIsDark() {
  return QGuiApplication::palette().color(QPalette::Active, QPalette::Window).lightness() < 128;
}

ColourScheme WindowAppearance::scheme() const {
  if (auto chosen = preferredColourScheme(*state_.appearance)) return *chosen;
  return systemIsDark() ? ColourScheme::dark : ColourScheme::light;
}

QPalette WindowAppearance::palette() const { return makeAppPalette(Theme{state_.caretColours()}, scheme()); }

void WindowAppearance::scheduleUpdate() {
  if (updateScheduled_) return;
  updateScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared first, so a change arriving while the windows are recoloured queues another
        // turn.
        updateScheduled_ = false;
        QPalette now = palette();
        if (now == applied_) return;
        applied_ = now;
        applyToOpenWindows();
      },
      Qt::QueuedConnection);
}

void WindowAppearance::applyToOpenWindows() {
  for (QWidget* window : QApplication::topLevelWidgets()) window->setPalette(applied_);
}

bool WindowAppearance::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Polish:
      // Every window gets the palette before it first shows.
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) widget->setPalette(applied_);
      break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::ThemeChange:
      // The filter sees other objects' events too, so just the application's own counts.
      if (watched == qApp) scheduleUpdate();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace wf
