// The settings window opens wherever the application asks for it: the
// menu's Settings button, a "wrenfold://settings" address given to this
// launch, and a later launch with that address.
#include <gtest/gtest.h>

#include "app/core/launch_request_listener.h"
#include "app/core/single_instance.h"
#include "app/core/termination_signals.h"
#include "app/core/ui/application_shell.h"
#include "app/core/url_scheme_handler.h"
#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

// The application shell with its URL handler, launch listener and signals, set over the harness's
// fakes. Members are built in this order and destroyed in reverse, so `s` has to come first and
// `shell`, which is given the others, last.
struct Shell {
  test::SettingsHarness s;
  URLSchemeHandler urlHandler{s.state, s.h.scheduler};
  LaunchRequestListener launchRequests{SingleInstance::socketFile(s.h.home.path()), s.h.scheduler};
  TerminationSignals signals;
  ApplicationShell shell{{.state = s.state,
                          .urlHandler = urlHandler,
                          .activation = s.h.activation,
                          .launchRequests = launchRequests,
                          .terminationSignals = signals}};
  // Registered before a test shows the shell, so that "settings" already names a window the router
  // can make.
  Shell() { shell.router().registerWindow("settings", [this] { return s.root.makeWindow(); }); }

  // Null when the router has no such window, or when it is of another type.
  SettingsView* window() { return dynamic_cast<SettingsView*>(shell.router().window("settings")); }
};

TEST(SettingsWindowOpening, TheLaunchsOwnSettingsAddressOpensTheWindow) {
  Shell shell;
  // Formats is chosen first so that the General title below shows that the address itself selected
  // a section.
  shell.s.state.settingsTab.set(SettingsTab::formats);
  shell.shell.show(LaunchRequest{"wrenfold://settings"});
  shell.s.settle();
  SettingsView* window = shell.window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Wrenfold Settings"));
  EXPECT_EQ(window->splitView().title().text(), QStringLiteral("General"));
  EXPECT_GE(window->width(), 760);
  EXPECT_GE(window->height(), 520);
}

TEST(SettingsWindowOpening, ALaterLaunchWithTheAddressOpensItAgainAfterItClosed) {
  Shell shell;
  shell.shell.show(LaunchRequest{});
  shell.s.state.settingsTab.set(SettingsTab::menu);
  shell.shell.handleLaunchRequest(LaunchRequest{"wrenfold://settings"});
  shell.s.settle();
  ASSERT_NE(shell.window(), nullptr);
  shell.window()->close();
  shell.s.settle();
  // processEvents alone does not guarantee that widgets handed to deleteLater are gone, so pending
  // deletions are delivered here before the router is asked again.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shell.window(), nullptr);
  shell.shell.handleLaunchRequest(LaunchRequest{"wrenfold://settings"});
  shell.s.settle();
  ASSERT_NE(shell.window(), nullptr);
  EXPECT_TRUE(shell.window()->isVisible());
}

TEST(SettingsWindowOpening, TheMenusSettingsButtonOpensTheSectionItAsksFor) {
  Shell shell;
  shell.shell.show(LaunchRequest{});
  shell.s.state.openSettings(SettingsTab::menu);
  shell.s.settle();
  ASSERT_NE(shell.window(), nullptr);
  EXPECT_EQ(shell.window()->splitView().title().text(), QStringLiteral("Menu"));
  // One activation in all: the plain launch and the opening together must not add up to two.
  EXPECT_EQ(shell.s.h.activation.activationCount(), 1);
}

}  // namespace
}  // namespace wf
