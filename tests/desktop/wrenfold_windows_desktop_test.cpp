// The application's windows on a desktop with a window manager and a tray,
// as a person meets them: a window asked for while another of ours is in
// front (Settings) ends in front with the keyboard, however it was asked
// for; and the menu, shown and hidden with the Vetch key, hands the
// keyboard back to the application that had it, even after one of our
// windows had it once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_home.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/desktop_windows.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/wrenfold_start.h"
#include "tests/desktop/support/xtest_driver.h"
#include "tests/support/temp_dir.h"

namespace wf::test {
namespace {

constexpr unsigned capsKey = XTestDriver::capsLock;
constexpr const char* notebookTitle = "Notebook";
constexpr const char* settingsTitle = "Wrenfold Settings";

class WindowsDesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    useReturningUsersFolders(home);
    ASSERT_TRUE(driver.connected());
    ASSERT_TRUE(target.ready());
    program = wrenfoldProgram();
    application = std::make_unique<DesktopProcess>(program, std::vector<std::string>{});
    ASSERT_TRUE(wrenfoldCameUp(*application));
  }

  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& line : application->lines()) std::fprintf(stderr, "wrenfold: %s\n", line.c_str());
    if (!application->running()) std::fprintf(stderr, "wrenfold ended, wait status %d\n", application->stop());
    std::fprintf(stderr, "active window %#lx; stacking:", activeClientWindow(driver.display()));
    for (unsigned long window : clientStackingOrder(driver.display()))
      std::fprintf(stderr, " %#lx \"%s\"", window, windowName(driver.display(), window).c_str());
    std::fprintf(stderr, "\nshown:");
    if (application->running())
      for (const auto& window : shownWindowsOf(driver.display(), application->pid()))
        std::fprintf(stderr, " %#lx \"%s\" %dx%d+%d+%d", window.window,
                     windowName(driver.display(), window.window).c_str(), window.width, window.height, window.x,
                     window.y);
    std::fprintf(stderr, "\n");
    // The screen as it was, for a person to look at.
    const std::string picture = std::string(WF_GALLERY_DIR) + "/desktop/windows-failure.png";
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture));
    std::fprintf(stderr, "screen: %s\n", picture.c_str());
  }

  // A second start of the program with an address: it hands the address
  // to the running one and ends.
  void launchWith(const std::string& address) {
    DesktopProcess second(program, {address});
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(waitFor([&] { return !second.running(); })) << address;
  }

  // The shown window of ours with that title; 0 while there is none.
  unsigned long windowTitled(const std::string& title) {
    for (const auto& window : shownWindowsOf(driver.display(), application->pid()))
      if (windowName(driver.display(), window.window) == title) return window.window;
    return 0;
  }

  // Waits until our window titled `title` is shown and has come as far
  // forward as the application asked (windowSettled): a person's next step
  // comes after that. 0 when it never does.
  unsigned long settledWindowTitled(const std::string& title) {
    unsigned long window = 0;
    if (!waitFor([&] { return (window = windowTitled(title)) != 0; })) return 0;
    return windowSettled(driver.display(), window) ? window : 0;
  }

  // The window manager says `window` has the keyboard and stacks it above
  // `other`.
  bool inFrontOf(unsigned long window, unsigned long other) {
    if (!window || activeClientWindow(driver.display()) != window) return false;
    const auto order = clientStackingOrder(driver.display());
    const auto at = std::ranges::find(order, window);
    const auto otherAt = std::ranges::find(order, other);
    return at != order.end() && otherAt != order.end() && at > otherAt;
  }

  // Waits until the window titled `title` is in front of `other`, and
  // still is once the window manager has handled whatever else we asked
  // of it meanwhile.
  bool endsInFront(const std::string& title, unsigned long other) {
    if (!waitFor([&] { return inFrontOf(windowTitled(title), other); })) return false;
    return windowManagerCaughtUp(driver.display()) && inFrontOf(windowTitled(title), other);
  }

  // The menu: our one large window besides the notebook and settings.
  bool menuShown() {
    for (const auto& window : shownWindowsOf(driver.display(), application->pid())) {
      const std::string name = windowName(driver.display(), window.window);
      if (window.width > 200 && window.height > 200 && name != notebookTitle && name != settingsTitle) return true;
    }
    return false;
  }

  void doubleTapVetchKey() {
    driver.tap(capsKey);
    driver.tap(capsKey);
  }

  // Whether nobody holds the keyboard now: the window manager may, for a
  // moment, after it changed the active window; a person's key comes later.
  bool keyboardFree() {
    if (!driver.grabKeyboard()) return false;
    driver.ungrabKeyboard();
    return true;
  }

  // A double tap that shows the menu. One that met the keyboard held by
  // another program is lost, as the application says (once); a person then
  // taps again.
  bool showMenuWithTheVetchKey() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!waitFor([&] { return keyboardFree(); })) return false;
      doubleTapVetchKey();
      if (waitFor([&] { return menuShown(); })) return true;
      if (!application->find("The Vetch key could not take the keyboard").has_value()) return false;
    }
    return false;
  }

  TempDir home;
  XTestDriver driver;
  TargetWindow target;
  std::string program;
  std::unique_ptr<DesktopProcess> application;
};

TEST_F(WindowsDesktopTest, TheNotebookAskedForWhileSettingsIsInFrontEndsInFrontWithTheKeyboard) {
  struct Row {
    const char* name;
    bool notebookOpenBehind;
    std::function<void()> askForNotebook;
  };
  const Row rows[] = {
      {"an address given to a second start", false, [this] { launchWith("wrenfold://notebook"); }},
      {"an address given to a second start, the notebook open behind", true,
       [this] { launchWith("wrenfold://notebook"); }},
      {"the Open Notebook shortcut, the notebook open behind", true,
       [this] {
         driver.press(capsKey);
         driver.tap(driver.keycodeOf(XK_n));
         driver.release(capsKey);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.notebookOpenBehind) {
      launchWith("wrenfold://notebook");
      ASSERT_NE(settledWindowTitled(notebookTitle), 0u);
    }
    launchWith("wrenfold://settings");
    const unsigned long settings = settledWindowTitled(settingsTitle);
    ASSERT_NE(settings, 0u);
    ASSERT_TRUE(waitFor([&] { return activeClientWindow(driver.display()) == settings; }));
    row.askForNotebook();
    EXPECT_TRUE(endsInFront(notebookTitle, settings));
    // Both close, with the window manager's close, for the next row.
    for (const char* title : {notebookTitle, settingsTitle})
      if (const unsigned long window = windowTitled(title)) askWindowManagerToClose(driver.display(), window);
    ASSERT_TRUE(waitFor([&] { return !windowTitled(notebookTitle) && !windowTitled(settingsTitle); }));
  }
}

TEST_F(WindowsDesktopTest, TheMenuShownAndHiddenWithTheVetchKeyHandsTheKeyboardBack) {
  launchWith("wrenfold://notebook");
  const unsigned long notebook = settledWindowTitled(notebookTitle);
  ASSERT_NE(notebook, 0u);
  // In front with the keyboard, as asked for: the click below lands on it.
  ASSERT_TRUE(waitFor([&] { return activeClientWindow(driver.display()) == notebook; }));
  // The notebook has had the keyboard once, from a click of the person's.
  std::optional<ShownWindow> shown;
  for (const auto& window : shownWindowsOf(driver.display(), application->pid()))
    if (window.window == notebook) shown = window;
  ASSERT_TRUE(shown.has_value());
  driver.click(shown->x + shown->width / 2, shown->y + shown->height / 2);
  ASSERT_TRUE(waitFor([&] { return activeClientWindow(driver.display()) == notebook; }));

  // Then the person goes back to their own window (from the task bar) and
  // works there.
  askWindowManagerToActivate(driver.display(), target.window());
  ASSERT_TRUE(waitFor([&] { return activeClientWindow(driver.display()) == target.window(); }));
  // A person's double tap comes long after the application took in the
  // click and the change of window; a lagging one would meet the click
  // only once its menu is up, and close it.
  ASSERT_TRUE(applicationCaughtUp(notebook));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(showMenuWithTheVetchKey());
    doubleTapVetchKey();
    ASSERT_TRUE(waitFor([&] { return !menuShown(); }));
    ASSERT_TRUE(windowManagerCaughtUp(driver.display()));
    EXPECT_EQ(activeClientWindow(driver.display()), target.window());
    EXPECT_EQ(driver.focusedWindow(), target.window());
  }
  // The keyboard is really there: a key reaches the window.
  target.command("clear");
  driver.tap(driver.keycodeOf(XK_z));
  EXPECT_TRUE(target.waitForLineText("z")) << target.lineText();
}

}  // namespace
}  // namespace wf::test
