#include "app/core/ui/tray_icon.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include "app/core/ui/tray_icon_image.h"
#include "app/menu/status_item_tool_tip.h"
#include "platform/base/diagnostics.h"

namespace wf {

TrayIcon::TrayIcon(CaretStateModel& caret, std::function<void()> onActivated, QObject* parent)
    : QObject(parent), caret_(caret), onActivated_(std::move(onActivated)) {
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

std::optional<TraySlot> TrayIcon::slot() const {
  const QRect geometry = icon_.geometry();
  return TraySlot::make(geometry.width(), geometry.height());
}

void TrayIcon::refresh() {
  // The tray draws on the desktop's own colours, which are the system
  // palette's (our palettes go to our windows only).
  const QColor colour = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
  const QFont font = QApplication::font("QMenuBar");
  const std::string face = caret_.imageName();
  const std::optional<std::string>& text = caret_.statusText();
  const std::optional<TraySlot> slot = this->slot();
  // The wide picture is measured only against a slot: before the tray has
  // given one (at start) drawing it would be thrown away.
  QImage wide;
  showsWide_ = false;
  if (slot) {
    wide = makeTrayIconImage(face, text, font, colour, 1);
    const QSizeF size = wide.deviceIndependentSize();
    showsWide_ = slot->takesWide(size.width(), size.height());
  }
  QIcon picture;
  if (showsWide_) {
    // The picture measured is the one shown at 1x.
    picture.addPixmap(QPixmap::fromImage(wide));
    picture.addPixmap(QPixmap::fromImage(makeTrayIconImage(face, text, font, colour, 2)));
  } else if (slot) {
    for (qreal scale : {1.0, 2.0})
      picture.addPixmap(QPixmap::fromImage(makeTrayIconImage(face, text, font, colour, scale, slot->side())));
  } else {
    // A tray that says nothing of its slot picks among the usual sizes.
    for (double side : {16.0, 22.0, 24.0, 32.0, 48.0, 64.0})
      picture.addPixmap(QPixmap::fromImage(makeTrayIconImage(face, text, font, colour, 1, side)));
  }
  icon_.setIcon(picture);
  const QString tip = QString::fromStdString(statusItemToolTip(text, caret_.statusMeetingTitle()));
  if (icon_.toolTip() != tip) icon_.setToolTip(tip);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
    scheduleRefresh();
  // The XEmbed tray's icon is a window of Qt's own, which the tray sizes
  // to its slot once it has embedded it, and again whenever it likes.
  if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched->isWidgetType() &&
      watched->objectName() == QLatin1String("QSystemTrayIconSys"))
    scheduleRefresh();
  return QObject::eventFilter(watched, event);
}

}  // namespace wf
