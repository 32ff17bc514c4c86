// The application itself on a real X server with a window manager and a
// tray, started as a user starts it (a home and configuration of its own):
// while it runs Caps Lock sends the Vetch key, Caps+D types the date into
// the window in front, and SIGTERM ends it cleanly with the keymap exactly
// as it was; a click on its tray icon opens its menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include "tests/desktop/support/desktop_keymap.h"
#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_home.h"
#include "tests/desktop/support/desktop_windows.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/xtest_driver.h"
#include "tests/support/temp_dir.h"

namespace wf::test {
namespace {

constexpr unsigned capsKey = XTestDriver::capsLock;
constexpr unsigned dKey = 40;  // the date shortcut's key
// Starting the whole application (stores, the bridge, the tray) takes
// longer than a backend does; a bound, not a wait.
constexpr double startSeconds = 60;

const std::regex datePattern("\\d{4}-\\d{2}-\\d{2}");

class ApplicationDesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    useReturningUsersFolders(home);
    before = DesktopKeymap::now();
    ASSERT_TRUE(before.capsIsCapsLock()) << before.keys;
    ASSERT_TRUE(driver.connected());
    ASSERT_TRUE(target.ready());
  }

  void TearDown() override {
    if (!HasFailure()) return;
    if (application)
      for (const auto& line : application->lines()) std::fprintf(stderr, "wrenfold: %s\n", line.c_str());
    for (const auto& line : target.process().lines()) std::fprintf(stderr, "target: %s\n", line.c_str());
    // Stopped (killed when it does not stop) before the keymap is judged.
    application.reset();
  }

  void startApplication() {
    const char* path = std::getenv("WF_WRENFOLD");
    application = std::make_unique<DesktopProcess>(path ? path : "wrenfold", std::vector<std::string>{});
  }

  bool applicationSaid(const std::string& line, double seconds = desktopWaitSeconds) {
    return waitFor([&] { return application->find(line).has_value(); }, seconds);
  }

  // The menu window, when shown: the application's one large window here.
  std::optional<ShownWindow> menu() {
    for (const auto& window : shownWindowsOf(driver.display(), application->pid()))
      if (window.width > 200 && window.height > 200) return window;
    return std::nullopt;
  }

  TempDir home;
  DesktopKeymap before;
  XTestDriver driver;
  TargetWindow target;
  std::unique_ptr<DesktopProcess> application;
};

TEST_F(ApplicationDesktopTest, CapsLockIsTheVetchKeyWhileItRunsAndComesBackAtSIGTERM) {
  startApplication();
  ASSERT_TRUE(application->started());
  ASSERT_TRUE(applicationSaid("CapsLockRemapper: Caps Lock → F18 active", startSeconds));
  const DesktopKeymap remapped = DesktopKeymap::now();
  EXPECT_TRUE(remapped.capsSendsF18()) << remapped.keys;
  EXPECT_TRUE(remapped.lockIsEmpty()) << remapped.modifiers;

  driver.focus(target.window());
  ASSERT_TRUE(waitFor([&] { return driver.focusedWindow() == target.window(); }));
  driver.press(capsKey);
  driver.tap(dKey);
  driver.release(capsKey);
  ASSERT_TRUE(waitFor([&] { return std::regex_match(target.lineText(), datePattern); })) << target.lineText();

  const int status = application->stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_TRUE(application->find("CapsLockRemapper: Caps Lock restored").has_value());
  EXPECT_EQ(DesktopKeymap::now(), before) << "the keymap was left changed";
}

TEST_F(ApplicationDesktopTest, AClickOnTheTrayIconOpensTheMenu) {
  startApplication();
  ASSERT_TRUE(application->started());
  ASSERT_TRUE(applicationSaid("CapsLockRemapper: Caps Lock → F18 active", startSeconds));
  EXPECT_FALSE(application->find("No system tray is available").has_value());
  // The icon: a small window of the application inside the tray host.
  auto icon = [&]() -> std::optional<ShownWindow> {
    for (const auto& window : shownWindowsOf(driver.display(), application->pid()))
      if (window.width <= 64 && window.height <= 64) return window;
    return std::nullopt;
  };
  std::optional<ShownWindow> shownIcon;
  ASSERT_TRUE(waitFor([&] { return (shownIcon = icon()).has_value(); }));
  ASSERT_FALSE(menu().has_value());
  driver.click(shownIcon->x + shownIcon->width / 2, shownIcon->y + shownIcon->height / 2);
  std::optional<ShownWindow> shownMenu;
  ASSERT_TRUE(waitFor([&] { return (shownMenu = menu()).has_value(); }));
  // The whole screen, the menu where the tray is, once the menu has painted
  // (just mapped, it is one flat colour).
  QImage screen;
  waitFor([&] {
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return isPainted(screen.copy(shownMenu->x, shownMenu->y, shownMenu->width, shownMenu->height));
  });
  const std::string path = std::string(WF_GALLERY_DIR) + "/desktop/tray-menu.png";
  EXPECT_TRUE(screen.save(QString::fromStdString(path))) << path;
}

// With a tray, nothing has shown the menu before the first double tap of
// the Vetch key: the tap shows it all the same, and the next one hides it.
TEST_F(ApplicationDesktopTest, ADoubleTapOpensTheMenuBeforeTheTrayIconWasEverClicked) {
  startApplication();
  ASSERT_TRUE(application->started());
  ASSERT_TRUE(applicationSaid("CapsLockRemapper: Caps Lock → F18 active", startSeconds));
  auto menuShown = [&] { return menu().has_value(); };
  ASSERT_FALSE(menuShown());
  driver.tap(capsKey);
  driver.tap(capsKey);
  EXPECT_TRUE(waitFor(menuShown));
  driver.tap(capsKey);
  driver.tap(capsKey);
  EXPECT_TRUE(waitFor([&] { return !menuShown(); }));
}

}  // namespace
}  // namespace wf::test
