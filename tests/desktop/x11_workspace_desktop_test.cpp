// Which application is in front, on a real X server: without a window
// manager (the input focus), with openbox (its active window, and its
// activation notices), after openbox died and left its properties behind,
// and bringing a remembered application back.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/posix/system_clock.h"
#include "platform/linux/x11_accessibility.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_event_tap.h"
#include "platform/linux/x11_keyboard.h"
#include "platform/linux/x11_windows.h"
#include "platform/linux/x11_workspace.h"
#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/xtest_driver.h"
#include "tests/support/temp_dir.h"

namespace wf::test {
namespace {

class WorkspaceDesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    // The target's desktop file, among the user's own.
    const std::string applications = std::string(std::getenv("HOME")) + "/.local/share/applications";
    (void)std::system(("mkdir -p " + applications).c_str());
    writeFile(applications + "/wrenfold-desktop-target.desktop",
              "[Desktop Entry]\nType=Application\nName=Desktop Target\nExec=true\n");
    auto opened = X11Connection::open();
    ASSERT_TRUE(opened);
    connection = std::move(*opened);
    windows = std::make_unique<X11Windows>(*connection);
    workspace = std::make_unique<X11Workspace>(windows.get(), DesktopEntries(DesktopEntries::foldersFromEnvironment()));
    activations = workspace->onDidActivateApplication(
        [this](const RunningApplication& application) { announced.push_back(application); });
    ASSERT_TRUE(target.ready());
    xterm = std::make_unique<DesktopProcess>("xterm", std::vector<std::string>{"-geometry", "40x5+300+300"});
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& application : announced)
        std::fprintf(stderr, "announced: %d %s %s\n", application.processIdentifier,
                     application.localizedName.value_or("-").c_str(), application.bundleIdentifier.value_or("-").c_str());
    stopWindowManager(SIGTERM);
  }

  static void writeFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }

  // Starts openbox and waits until it manages both windows (it announces
  // itself before it has taken over the windows already there).
  void startWindowManager() {
    openbox = std::make_unique<DesktopProcess>("openbox", std::vector<std::string>{"--sm-disable"});
    ASSERT_TRUE(waitFor([&] { return windows->windowManagerIsLive(); }));
    ASSERT_NE(xtermWindow(), 0u);
    ASSERT_TRUE(waitFor([&] {
      auto managed = windows->clientList();
      return std::find(managed.begin(), managed.end(), target.window()) != managed.end();
    }));
  }
  // Asks the manager to activate `window` and waits until it says it did.
  bool activate(unsigned long window) {
    return windows->activate(window) && waitFor([&] { return windows->activeWindowProperty() == window; });
  }
  void stopWindowManager(int signal) {
    if (!openbox) return;
    openbox->stop(10, signal);
    openbox.reset();
  }

  RunningApplication targetApplication() {
    return {target.process().pid(), "Desktop Target", "wrenfold-desktop-target"};
  }
  RunningApplication xtermApplication() { return {xterm->pid(), "XTerm", "debian-xterm"}; }
  // Waits until the xterm's window exists, and returns it.
  unsigned long xtermWindow() {
    unsigned long found = 0;
    waitFor([&] {
      for (unsigned long window : windows->clientList())
        if (auto client = windows->client(window); client && client->pid == xterm->pid()) found = client->window;
      return found != 0;
    });
    return found;
  }
  bool frontmostIs(const RunningApplication& application) {
    return waitFor([&] { return workspace->frontmostApplication() == application; });
  }

  std::unique_ptr<X11Connection> connection;
  std::unique_ptr<X11Windows> windows;
  std::unique_ptr<X11Workspace> workspace;
  std::vector<RunningApplication> announced;
  Subscription activations;
  XTestDriver driver;
  TargetWindow target;
  std::unique_ptr<DesktopProcess> xterm;
  std::unique_ptr<DesktopProcess> openbox;
};

TEST_F(WorkspaceDesktopTest, WithoutAWindowManagerTheFocusedWindowIsInFront) {
  EXPECT_EQ(workspace->frontmostApplication(), std::nullopt) << "the focus follows the pointer: nobody";
  driver.focus(target.window());
  EXPECT_TRUE(frontmostIs(targetApplication()));

  // A browser is named by the identifier it has on macOS.
  TargetWindow chrome({"--class", "Google-chrome"});
  ASSERT_TRUE(chrome.ready());
  driver.focus(chrome.window());
  EXPECT_TRUE(frontmostIs({chrome.process().pid(), "Google-chrome", "com.google.Chrome"}));
  // It is a browser whose address a save reads; the target is none.
  EXPECT_EQ(workspace->knownBrowser(*workspace->frontmostApplication()), KnownBrowser::chrome);
  EXPECT_EQ(workspace->knownBrowser(targetApplication()), std::nullopt);
}

TEST_F(WorkspaceDesktopTest, WithAWindowManagerItsActiveWindowIsInFrontAndEveryChangeIsAnnounced) {
  startWindowManager();
  const unsigned long xtermWindowId = xtermWindow();
  auto lastAnnounced = [&](const RunningApplication& application) {
    return waitFor([&] { return !announced.empty() && announced.back() == application; });
  };
  // (Each change is waited for: two quick ones may be seen as the last.)
  ASSERT_TRUE(activate(target.window()));
  EXPECT_TRUE(frontmostIs(targetApplication()));
  ASSERT_TRUE(lastAnnounced(targetApplication()));
  ASSERT_TRUE(activate(xtermWindowId));
  EXPECT_TRUE(frontmostIs(xtermApplication()));
  ASSERT_TRUE(lastAnnounced(xtermApplication()));

  // The application remembered a moment ago comes back, and says so.
  announced.clear();
  ASSERT_TRUE(workspace->activate(targetApplication()));
  EXPECT_TRUE(waitFor([&] { return announced == std::vector<RunningApplication>{targetApplication()}; }));
  EXPECT_EQ(windows->activeWindowProperty(), target.window());
  EXPECT_TRUE(frontmostIs(targetApplication()));
  EXPECT_TRUE(workspace->isRunning(targetApplication()));
}

TEST_F(WorkspaceDesktopTest, AWindowManagerThatDiedLeavesStalePropertiesThatAreNotBelieved) {
  startWindowManager();
  ASSERT_TRUE(activate(xtermWindow()));
  ASSERT_TRUE(frontmostIs(xtermApplication()));
  // Killed outright: its check window goes, its root properties stay.
  stopWindowManager(SIGKILL);
  ASSERT_NE(windows->activeWindowProperty(), 0u);
  EXPECT_FALSE(windows->windowManagerIsLive());
  driver.focus(target.window());
  EXPECT_TRUE(frontmostIs(targetApplication()));
  // Without a manager, activating gives the focus directly.
  ASSERT_TRUE(workspace->activate(xtermApplication()));
  EXPECT_TRUE(frontmostIs(xtermApplication()));
}

TEST(AccessibilityDesktopTest, TrustedWithTheDisplayUntilAnotherProgramHoldsTheKey) {
  SystemClock clock;
  auto connection = X11Connection::open();
  ASSERT_TRUE(connection);
  X11Keyboard keyboard(**connection, clock);
  X11Accessibility accessibility(&keyboard, "", false);
  EXPECT_TRUE(accessibility.isProcessTrusted());
  EXPECT_EQ(accessibility.untrustedReason(), "");

  XTestDriver other;
  other.grabKey(XTestDriver::capsLock);
  DiagnosticCapture diagnostics;
  EXPECT_FALSE(accessibility.isProcessTrustedPrompting());
  EXPECT_FALSE(accessibility.isProcessTrustedPrompting());
  const std::string reason =
      "Another program has taken the Caps Lock key, so it cannot be the Vetch key (is Wrenfold running twice?)";
  EXPECT_EQ(accessibility.untrustedReason(), reason);
  EXPECT_EQ(diagnostics.lines(), std::vector<std::string>{"[Wrenfold] " + reason}) << "said once";

  other.ungrabKey(XTestDriver::capsLock);
  EXPECT_TRUE(accessibility.isProcessTrusted());
}

}  // namespace
}  // namespace wf::test
