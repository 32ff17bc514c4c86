#pragma once
// The running application's Qt side, made by the composition root around
// the one AppState: the window router, the windows' palettes, the tray
// icon, and the ways in from outside (a second launch's request, an address
// of ours, SIGINT and SIGTERM). Quitting, whether from a signal or from the
// menu, runs AppState::terminate as the application is about to quit.
//
// Main thread only; needs the QApplication.
#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "app/core/launch_request.h"
#include "app/core/ui/tray_icon.h"
#include "app/core/ui/window_appearance.h"
#include "app/core/ui/window_router.h"

namespace wf {

class AppState;
class ApplicationActivation;
class LaunchRequestListener;
class TerminationSignals;
class URLSchemeHandler;

class ApplicationShell final : public QObject {
 public:
  struct Services {
    AppState& state;
    URLSchemeHandler& urlHandler;
    ApplicationActivation& activation;
    LaunchRequestListener& launchRequests;
    TerminationSignals& terminationSignals;
  };

  explicit ApplicationShell(Services services, QObject* parent = nullptr);
  ~ApplicationShell() override;

  // Shows the tray icon, hands the window router to AppState as its way to
  // open windows, takes the requests of later launches (those that came
  // early are handled now) and the own launch's address.
  void show(const LaunchRequest& ownRequest);

  // A later launch: its address is routed; without one the application
  // comes forward, opening the menu window when there is no tray to open
  // it from.
  void handleLaunchRequest(const LaunchRequest& request);

  WindowRouter& router() { return router_; }
  TrayIcon& trayIcon() { return *trayIcon_; }
  WindowAppearance& appearance() { return appearance_; }

 private:
  Services services_;
  WindowRouter router_;
  WindowAppearance appearance_;
  std::unique_ptr<TrayIcon> trayIcon_;
  QSocketNotifier signalNotifier_;
};

}  // namespace wf
