#include "platform/linux/qt_application_activation.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

namespace wf {

namespace {

bool takesTheKeyboard(const QWidget& window) {
  switch (window.windowType()) {
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return false;
    default: break;
  }
  return !window.testAttribute(Qt::WA_ShowWithoutActivating) &&
         !window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

}  // namespace

QtApplicationActivation::QtApplicationActivation() { QApplication::instance()->installEventFilter(this); }

QtApplicationActivation::~QtApplicationActivation() {
  if (QCoreApplication* application = QApplication::instance()) application->removeEventFilter(this);
}

bool QtApplicationActivation::eventFilter(QObject* watched, QEvent* event) {
  // Qt tells a window raise() brought up with a z-order change.
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::ZOrderChange && type != QEvent::WindowActivate) return false;
  auto* window = qobject_cast<QWidget*>(watched);
  if (!window || !window->isWindow() || !takesTheKeyboard(*window)) return false;
  std::erase_if(forward_, [window](const QPointer<QWidget>& known) { return !known || known == window; });
  forward_.emplace_back(window);
  return false;
}

void QtApplicationActivation::activate() {
  auto front = std::find_if(forward_.rbegin(), forward_.rend(),
                            [](const QPointer<QWidget>& window) { return window && window->isVisible(); });
  if (front == forward_.rend()) return;
  QWidget* window = front->data();
  window->raise();
  window->activateWindow();
}

}  // namespace wf
