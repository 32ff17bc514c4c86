#include "app/core/ui/window_router.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/core/app_window.h"
#include "platform/base/diagnostics.h"

namespace wf {

WindowRouter::~WindowRouter() {
  for (auto& [identifier, window] : windows_) delete window.data();
}

void WindowRouter::registerWindow(std::string identifier, Factory factory) {
  factories_[std::move(identifier)] = std::move(factory);
}

bool WindowRouter::hasWindow(std::string_view identifier) const { return factories_.contains(identifier); }

QWidget* WindowRouter::window(std::string_view identifier) const {
  auto found = windows_.find(identifier);
  return found == windows_.end() ? nullptr : found->second.data();
}

void WindowRouter::openWindow(std::string_view identifier) {
  QWidget* window = this->window(identifier);
  if (!window) window = make(identifier);
  if (!window) return;
  const bool appears = !window->isVisible();
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
  // A line each time a window appears (made, or shown again after it was
  // hidden), so that a request handed over by another launch can be
  // followed in the log like the refusal above.
  if (appears) logLine("The \"" + std::string(identifier) + "\" window is open");
}

void WindowRouter::prepareWindow(std::string_view identifier) {
  if (!window(identifier) && hasWindow(identifier)) make(identifier);
}

QWidget* WindowRouter::make(std::string_view identifier) {
  auto factory = factories_.find(identifier);
  if (factory == factories_.end() || !factory->second) {
    logLine("The \"" + std::string(identifier) + "\" window is not available yet");
    return nullptr;
  }
  QWidget* window = factory->second();
  if (!window) return nullptr;
  window->setAttribute(Qt::WA_DeleteOnClose);

  if (const AppWindow* known = AppWindow::find(identifier)) {
    if (!known->title.empty()) window->setWindowTitle(QString::fromUtf8(known->title.data(), known->title.size()));
    const QSize defaultSize(known->defaultWidth, known->defaultHeight);
    switch (known->sizing) {
      case AppWindow::Sizing::resizable:
        if (!defaultSize.isEmpty()) window->resize(defaultSize);
        break;
      case AppWindow::Sizing::atLeastContentMinimum: {
        const QSize minimum = window->minimumSizeHint().expandedTo(defaultSize);
        window->setMinimumSize(minimum);
        window->resize(minimum);
        break;
      }
      case AppWindow::Sizing::contentSize:
        // A window that fixed its own size keeps it: its layout's hint is
        // only the first page's (the welcome window's later pages are
        // taller and were cut).
        if (window->minimumSize() != window->maximumSize()) {
          window->adjustSize();
          window->setFixedSize(window->sizeHint());
        }
        break;
    }
    if (known->centred) {
      if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
      }
    }
  }
  windows_[std::string(identifier)] = window;
  return window;
}

}  // namespace wf
