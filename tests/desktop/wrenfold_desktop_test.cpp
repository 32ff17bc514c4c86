// The application itself on a real X server with a window manager and a
// tray, started as a user starts it (a home and configuration of its own):
// while it runs Caps Lock sends the Vetch key, Caps+D types the date into
// the window in front, and SIGTERM ends it cleanly with the keymap exactly
// as it was; a click on its tray icon opens its menu, whose pictures (the
// whole screen, and the menu with the starter snippets open) go into
// build/<preset>/gallery/desktop/.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "app/menu/menu_section.h"
#include "app/menu/menu_section_store.h"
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

  // Starts the application, clicks its tray icon and gives the menu it
  // opens; none when either does not show (the failure says which).
  std::optional<ShownWindow> openMenuFromTray() {
    startApplication();
    if (!application->started() || !applicationSaid("CapsLockRemapper: Caps Lock → F18 active", startSeconds))
      return std::nullopt;
    EXPECT_FALSE(application->find("No system tray is available").has_value());
    // The icon where the tray host has made room for it: aimed at sooner,
    // the click meets the tray's panel once the two have moved.
    std::optional<ShownWindow> shownIcon;
    if (!waitFor([&] { return (shownIcon = wholeTrayIconOf(driver.display(), application->pid())).has_value(); })) {
      ADD_FAILURE() << "the tray icon never showed whole in the tray";
      return std::nullopt;
    }
    EXPECT_FALSE(menu().has_value());
    driver.click(shownIcon->x + shownIcon->width / 2, shownIcon->y + shownIcon->height / 2);
    std::optional<ShownWindow> shownMenu;
    if (!waitFor([&] { return (shownMenu = menu()).has_value(); }))
      ADD_FAILURE() << "no menu after a click on the tray icon at " << shownIcon->x << "," << shownIcon->y << " "
                    << shownIcon->width << "x" << shownIcon->height;
    return shownMenu;
  }

  // The whole screen once the menu has painted (just mapped, it is one
  // flat colour).
  QImage screenWithPainted(const ShownWindow& shownMenu) {
    QImage screen;
    waitFor([&] {
      screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return isPainted(screen.copy(shownMenu.x, shownMenu.y, shownMenu.width, shownMenu.height));
    });
    return screen;
  }

  static void writeToDesktopGallery(const QImage& picture, const std::string& name) {
    const std::string path = std::string(WF_GALLERY_DIR) + "/desktop/" + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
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
  const std::optional<ShownWindow> shownMenu = openMenuFromTray();
  ASSERT_TRUE(shownMenu.has_value());
  // The whole screen, the menu where the tray is.
  writeToDesktopGallery(screenWithPainted(*shownMenu), "tray-menu");
}

// The menu of someone who opened the starter snippets and the notebook's
// shortcuts and put them first, for people to look at: each snippet's text
// at the right of its row, the highlighted save's star.
TEST_F(ApplicationDesktopTest, TheMenuShowsTheStarterSnippets) {
  std::vector<MenuSection> layout = MenuSectionStore::defaultSections();
  auto first = [&](std::string_view id) {
    auto found = std::ranges::find(layout, id, &MenuSection::id);
    ASSERT_NE(found, layout.end()) << id;
    std::rotate(layout.begin(), found, found + 1);
    layout.front().isCollapsed = false;
  };
  first("shortcuts.notebook");
  first("shortcuts.personalSnippets");
  for (std::size_t index = 0; index < layout.size(); ++index) {
    layout[index].order = std::int64_t(index);
    // Closed, so more of the menu fits the screen.
    if (layout[index].id == "meetings" || layout[index].id == "notebook.today") layout[index].isCollapsed = true;
  }
  auto encoded = encodeMenuSections(layout);
  ASSERT_TRUE(encoded.has_value());
  useReturningUsersFolders(home, {{std::string(MenuSectionStore::sectionsKey), *encoded}});

  const std::optional<ShownWindow> shownMenu = openMenuFromTray();
  ASSERT_TRUE(shownMenu.has_value());
  const QImage screen = screenWithPainted(*shownMenu);
  writeToDesktopGallery(screen.copy(shownMenu->x, shownMenu->y, shownMenu->width, shownMenu->height),
                        "menu-starter-snippets");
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
