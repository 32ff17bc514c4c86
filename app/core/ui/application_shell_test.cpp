#include "app/core/ui/application_shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <csignal>

#include "app/core/app_state_test_support.h"
#include "app/core/launch_request_listener.h"
#include "app/core/single_instance.h"
#include "app/core/termination_signals.h"
#include "app/core/url_scheme_handler.h"
#include "platform/base/diagnostics.h"

namespace wf {
namespace {

struct Shell {
  test::AppStateHarness h;
  AppState& state = h.build();
  URLSchemeHandler urlHandler{state, h.scheduler};
  LaunchRequestListener launchRequests{SingleInstance::socketFile(h.home.path()), h.scheduler};
  TerminationSignals signals;
  ApplicationShell shell{{.state = state,
                          .urlHandler = urlHandler,
                          .activation = h.activation,
                          .launchRequests = launchRequests,
                          .terminationSignals = signals}};
};

TEST(ApplicationShell, ShowingGivesTheControllerItsWayToOpenWindows) {
  DiagnosticCapture capture;
  Shell s;
  EXPECT_EQ(s.state.openWindowAction(), nullptr);
  s.shell.show(LaunchRequest{"wrenfold://settings"});
  EXPECT_EQ(s.state.openWindowAction(), &s.shell.router());
  // The offscreen platform has no tray, which is said once.
  EXPECT_TRUE(capture.contains("No system tray is available"));
  // The launch's own address runs on a later turn.
  s.state.settingsTab.set(SettingsTab::prompts);
  s.h.scheduler.runUntilIdle();
  EXPECT_EQ(*s.state.settingsTab, SettingsTab::general);
  EXPECT_TRUE(capture.contains("The \"settings\" window is not available yet"));
}

TEST(ApplicationShell, ALaterLaunchWithoutATrayOpensTheMenuWindow) {
  Shell s;
  int menus = 0;
  s.shell.router().registerWindow("menu", [&] {
    ++menus;
    return new QLabel(QStringLiteral("menu"));
  });
  s.shell.show({});
  s.shell.handleLaunchRequest({});
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(s.h.activation.activationCount(), 1);

  s.shell.handleLaunchRequest(LaunchRequest{"wrenfold://notebook"});
  s.h.scheduler.runUntilIdle();
  EXPECT_EQ(menus, 1);
  EXPECT_TRUE(*s.state.openNotebookRequested == false);
}

// The menu window is made when first shown, not at start: the Vetch key's
// double tap shows it before anything else opened it, and later taps show
// the same window.
TEST(ApplicationShell, TheDoubleTapMakesTheMenuWindowWhenItFirstShowsIt) {
  Shell s;
  int menus = 0;
  s.shell.router().registerWindow("menu", [&] {
    ++menus;
    // As the menu window does: its panel is what the double tap shows.
    s.state.setMenuBarPanel(&s.h.menuBarPanel);
    return new QLabel(QStringLiteral("menu"));
  });
  s.shell.show({});
  EXPECT_EQ(s.shell.router().window("menu"), nullptr);

  s.state.toggleMenuPanel();
  s.h.scheduler.runUntilIdle();
  EXPECT_EQ(menus, 1);
  EXPECT_NE(s.shell.router().window("menu"), nullptr);
  EXPECT_TRUE(s.h.menuBarPanel.isVisible());

  s.state.toggleMenuPanel();
  s.h.scheduler.runUntilIdle();
  EXPECT_FALSE(s.h.menuBarPanel.isVisible());
  s.state.toggleMenuPanel();
  s.h.scheduler.runUntilIdle();
  EXPECT_TRUE(s.h.menuBarPanel.isVisible());
  EXPECT_EQ(menus, 1);
  s.state.setMenuBarPanel(nullptr);
}

TEST(ApplicationShell, TheTrayIconShowsCaretsFace) {
  Shell s;
  s.shell.show({});
  EXPECT_FALSE(s.shell.trayIcon().icon().icon().isNull());
  const qint64 before = s.shell.trayIcon().icon().icon().cacheKey();
  s.state.insertCustomText("");
  QApplication::processEvents();
  EXPECT_NE(s.shell.trayIcon().icon().icon().cacheKey(), before);
}

TEST(ApplicationShell, ASignalQuitsThroughTheOrdinaryTermination) {
  Shell s;
  s.shell.show({});
  s.state.start();
  ASSERT_TRUE(s.h.eventTap.hasTap());

  // A bound, so a broken signal path fails instead of hanging.
  bool gaveUp = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    gaveUp = true;
    QCoreApplication::quit();
  });
  guard.start(30000);
  ::raise(SIGTERM);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(gaveUp);
  // The interceptor stopped, which restores Caps Lock.
  EXPECT_FALSE(s.h.eventTap.hasTap());
}

}  // namespace
}  // namespace wf
