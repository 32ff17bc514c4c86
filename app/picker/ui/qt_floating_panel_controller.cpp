/*
 * Shows a lent content widget in a floating panel and takes the panel down again on request or
 * when it loses the focus. show() replaces the current panel, places the new one and watches its
 * window events. A loss of focus goes from eventFilter to focusLost, which queues the dismissal
 * and then the caller's action. dismiss() is the one way down for all of these, and it gives the
 * content back before the panel is deleted.
 */
#include "app/picker/ui/qt_floating_panel_controller.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "app/picker/floating_panel_placement.h"

namespace wf {

namespace {

ScreenRect screenRect(const QRect& rect) { return {double(rect.x()), double(rect.y()), double(rect.width()), double(rect.height())}; }

}  // namespace

QtFloatingPanelController::QtFloatingPanelController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  if (!services_.pointer) services_.pointer = [] { return QCursor::pos(); };
}

QtFloatingPanelController::~QtFloatingPanelController() {
  // Ended first, so a focus loss still in the queue cannot reach the destroyed host. The dismissal
  // then frees the content from the panel, which would otherwise delete it as its child.
  lifetime_.end();
  dismiss();
}

void QtFloatingPanelController::show(FloatingPanelContent& content, PanelSize size,
                                     std::function<void()> onOutsideClick) {
  dismiss();
  ++showing_;
  const QSize panelSize(static_cast<int>(size.width), static_cast<int>(size.height));
  panel_ = std::make_unique<FloatingPanel>(panelSize, true);
  // Null when the content is no widget; the panel is then shown empty.
  content_ = dynamic_cast<QWidget*>(&content);
  if (content_) {
    // On top of the rounded background, which clips it to its shape.
    content_->setParent(panel_->contentView());
    content_->setGeometry(QRect(QPoint(0, 0), panelSize));
    content_->show();
  }
  place();
  onOutsideClick_ = std::move(onOutsideClick);
  // Reset before the filter and the showing, so that this panel's own first activation sets it.
  activated_ = false;
  panel_->installEventFilter(this);
  panel_->show();
  panel_->raise();
  panel_->activateWindow();
  if (content_) {
    QWidget* field = content_->focusProxy() ? content_->focusProxy() : content_.data();
    field->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void QtFloatingPanelController::dismiss() {
  if (!panel_) return;
  // A dismissal by the caller must not run the outside-click action.
  onOutsideClick_ = nullptr;
  std::unique_ptr<FloatingPanel> panel = std::move(panel_);
  panel->removeEventFilter(this);
  if (content_) {
    // Handed back: the caller owns it and may show it again.
    content_->hide();
    content_->setParent(nullptr);
    content_ = nullptr;
  }
  panel->hide();
  // The dismissal may come from inside the panel's own event handling.
  panel.release()->deleteLater();
}

void QtFloatingPanelController::place() {
  std::vector<PanelScreen> screens;
  std::optional<std::size_t> primary;
  const QList<QScreen*> all = QGuiApplication::screens();
  for (QScreen* screen : all) {
    // The size before the push is the index this screen is about to get: 1 for the second screen.
    if (screen == QGuiApplication::primaryScreen()) primary = screens.size();
    screens.push_back({screenRect(screen->geometry()), screenRect(screen->availableGeometry())});
  }
  const QPoint pointer = services_.pointer();
  const QSize size = panel_->size();
  auto origin = placeFloatingPanel({double(pointer.x()), double(pointer.y())}, screens, primary,
                                   {double(size.width()), double(size.height())});
  // Without an origin the panel stays where it is.
  if (origin) panel_->move(static_cast<int>(origin->x), static_cast<int>(origin->y));
}

bool QtFloatingPanelController::eventFilter(QObject* watched, QEvent* event) {
  if (panel_ && watched == panel_.get()) {
    if (event->type() == QEvent::WindowActivate) activated_ = true;
    if (event->type() == QEvent::WindowDeactivate && activated_) focusLost();
  }
  return QObject::eventFilter(watched, event);
}

void QtFloatingPanelController::focusLost() {
  activated_ = false;
  services_.mainQueue.async(lifetime_.guard([this, showing = showing_] {
    // If showing 1 loses the focus and showing 2 replaces it, the queued call holds 1, finds 2 and
    // stops. A plain dismissal leaves the number alone, hence the check for a panel.
    if (showing_ != showing || !panel_) return;
    // Taken out first because dismiss() clears it. It runs last, so it finds no panel and may show
    // another.
    auto action = std::move(onOutsideClick_);
    dismiss();
    if (action) action();
  }));
}

}  // namespace wf
