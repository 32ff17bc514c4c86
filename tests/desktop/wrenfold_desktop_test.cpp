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
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "tests/desktop/support/desktop_keymap.h"
#include "tests/desktop/support/desktop_process.h"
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
    // The child inherits these: a person who has used the application
    // before (the welcome window would take the focus) and nothing else.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      ::setenv(name, home.mkdir(name).c_str(), 1);
    home.write("XDG_CONFIG_HOME/wrenfold/com.wrenfold.app.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<plist version=\"1.0\"><dict><key>welcome.shown.v1</key><true/></dict></plist>\n");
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

  // The shown windows of the application anywhere in the window tree (the
  // window manager's frames and the tray host hold them), with their places
  // on the screen.
  std::vector<XWindowAttributes> shownApplicationWindows() {
    Display* display = driver.display();
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    std::vector<XWindowAttributes> shown;
    std::function<void(Window)> visit = [&](Window window) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                             &data) == Success &&
          data && items == 1 && *reinterpret_cast<unsigned long*>(data) == (unsigned long)(application->pid())) {
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &attributes.x, &attributes.y, &child);
        shown.push_back(attributes);
      }
      if (data) XFree(data);
      Window root = 0;
      Window parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
      for (unsigned i = 0; i < count; ++i) visit(children[i]);
      if (children) XFree(children);
    };
    visit(DefaultRootWindow(display));
    return shown;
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
  auto icon = [&]() -> std::optional<XWindowAttributes> {
    for (const auto& window : shownApplicationWindows())
      if (window.width <= 64 && window.height <= 64) return window;
    return std::nullopt;
  };
  std::optional<XWindowAttributes> shownIcon;
  ASSERT_TRUE(waitFor([&] { return (shownIcon = icon()).has_value(); }));
  auto menu = [&]() -> std::optional<XWindowAttributes> {
    for (const auto& window : shownApplicationWindows())
      if (window.width > 200 && window.height > 200) return window;
    return std::nullopt;
  };
  ASSERT_FALSE(menu().has_value());
  driver.click(shownIcon->x + shownIcon->width / 2, shownIcon->y + shownIcon->height / 2);
  EXPECT_TRUE(applicationSaid("The \"menu\" window is open"));
  std::optional<XWindowAttributes> shownMenu;
  ASSERT_TRUE(waitFor([&] { return (shownMenu = menu()).has_value(); }));
  // The whole screen, the menu where the tray is, once the menu has painted
  // (just mapped, it is one flat colour).
  QImage screen;
  waitFor([&] {
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QImage area = screen.copy(shownMenu->x, shownMenu->y, shownMenu->width, shownMenu->height);
    for (int y = 0; y < area.height(); y += 4)
      for (int x = 0; x < area.width(); x += 4)
        if (area.pixel(x, y) != area.pixel(0, 0)) return true;
    return false;
  });
  const std::string path = std::string(WF_GALLERY_DIR) + "/desktop/tray-menu.png";
  EXPECT_TRUE(screen.save(QString::fromStdString(path))) << path;
}

}  // namespace
}  // namespace wf::test
