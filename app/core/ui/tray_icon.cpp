#include "app/core/ui/tray_icon.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

#include "app/core/ui/tray_icon_image.h"
#include "platform/base/diagnostics.h"

namespace wf {

TrayIcon::TrayIcon(CaretStateModel& caret, std::function<void()> onActivated, QObject* parent)
    : QObject(parent), caret_(caret), onActivated_(std::move(onActivated)) {
  icon_.setToolTip(QStringLiteral("Wrenfold"));
  QObject::connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) {
      if (onActivated_) onActivated_();
    }
  });
  // The state model publishes before its fields change; the picture is
  // drawn on the next turn, from the settled state, once per burst.
  caretChange_ = caret_.onWillChange([this] { scheduleRefresh(); });
  qApp->installEventFilter(this);
  refresh();
}

TrayIcon::~TrayIcon() { qApp->removeEventFilter(this); }

bool TrayIcon::show() {
  const bool available = isSystemTrayAvailable();
  if (!available)
    logLine("No system tray is available: starting wrenfold again opens its menu");
  icon_.show();
  return available;
}

void TrayIcon::scheduleRefresh() {
  if (refreshScheduled_) return;
  refreshScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        refreshScheduled_ = false;
        refresh();
      },
      Qt::QueuedConnection);
}

void TrayIcon::refresh() {
  // The tray draws on the desktop's own colours, which are the system
  // palette's (our palettes go to our windows only).
  const QColor colour = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
  const QFont font = QApplication::font("QMenuBar");
  QIcon picture;
  for (qreal scale : {1.0, 2.0})
    picture.addPixmap(QPixmap::fromImage(makeTrayIconImage(caret_.imageName(), caret_.statusText(), font, colour, scale)));
  icon_.setIcon(picture);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
    scheduleRefresh();
  return QObject::eventFilter(watched, event);
}

}  // namespace wf
