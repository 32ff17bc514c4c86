#include "platform/linux/qt_application_activation.h"

#include <QApplication>
#include <QWidget>

namespace wf {

void QtApplicationActivation::activate() {
  QWidget* keyWindow = QApplication::activeWindow();
  QWidget* lastVisible = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    window->raise();
    lastVisible = window;
  }
  if (QWidget* target = keyWindow ? keyWindow : lastVisible) {
    target->raise();
    target->activateWindow();
  }
}

}  // namespace wf
