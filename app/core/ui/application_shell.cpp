#include "app/core/ui/application_shell.h"

#include <QCoreApplication>

#include "app/core/app_state.h"
#include "app/core/app_window.h"
#include "app/core/launch_request_listener.h"
#include "app/core/termination_signals.h"
#include "app/core/url_scheme_handler.h"
#include "platform/application_activation.h"

namespace wf {

ApplicationShell::ApplicationShell(Services services, QObject* parent)
    : QObject(parent),
      services_(services),
      appearance_(services.state),
      trayIcon_(std::make_unique<TrayIcon>(services.state.caret(),
                                           [this] { router_.openWindow(AppWindow::menu); })),
      signalNotifier_(services.terminationSignals.fd(), QSocketNotifier::Read) {
  QObject::connect(&signalNotifier_, &QSocketNotifier::activated, this, [this] {
    // exit(), not quit(): quitting asks every window to close first, and
    // the menu window only hides, which would keep the loop running.
    if (!services_.terminationSignals.takeCaught().empty()) QCoreApplication::exit(0);
  });
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                   [this] { services_.state.terminate(); });
}

ApplicationShell::~ApplicationShell() {
  // No window may be opened through the router once it is gone.
  if (services_.state.openWindowAction() == &router_) services_.state.setOpenWindowAction(nullptr);
  services_.launchRequests.setReceiver(nullptr);
}

void ApplicationShell::show(const LaunchRequest& ownRequest) {
  trayIcon_->show();
  // The menu window is made when first shown (from the tray icon or the
  // Vetch key's double tap), not here: made hidden at start it cost several
  // megabytes of memory held for a window that may never show.
  services_.state.setOpenWindowAction(&router_);
  services_.launchRequests.setReceiver([this](const LaunchRequest& request) { handleLaunchRequest(request); });
  if (ownRequest.address) services_.urlHandler.handleURL(*ownRequest.address);
}

void ApplicationShell::handleLaunchRequest(const LaunchRequest& request) {
  if (request.address) {
    services_.urlHandler.handleURL(*request.address);
    return;
  }
  if (!trayIcon_->isSystemTrayAvailable()) router_.openWindow(AppWindow::menu);
  services_.activation.activate();
}

}  // namespace wf
