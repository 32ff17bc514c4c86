// "Guides and tips" as a person meets it on a desktop where no desktop
// entry opens a web page and BROWSER names the browser (here a script that
// notes the address it was given): the desktop's own opener, xdg-open,
// hands the guide to that browser and no alert comes; while the browser
// runs, closing the settings window ends neither it nor the opener, which
// the application reaps once it ends; and where the browser fails and
// nothing else can open the guide, the alert says where the guide is (its
// picture goes into build/<preset>/gallery/desktop/).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/maker_addresses.h"
#include "tests/desktop/support/desktop_home.h"
#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/desktop_windows.h"
#include "tests/desktop/support/wrenfold_start.h"
#include "tests/desktop/support/xtest_driver.h"
#include "tests/support/temp_dir.h"

namespace wf::test {
namespace {

constexpr const char* settingsTitle = "Wrenfold Settings";

// This desktop's data folders without their applications: no desktop entry
// opens anything, whatever this machine has installed.
void useDataFoldersWithoutApplications(TempDir& into) {
  const char* folders = std::getenv("XDG_DATA_DIRS");
  std::istringstream list(folders && *folders ? folders : "/usr/local/share:/usr/share");
  std::string mirrored;
  std::string folder;
  for (int index = 0; std::getline(list, folder, ':'); ++index) {
    const std::filesystem::path copy = into.mkdir("data-" + std::to_string(index));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.path().filename() != "applications")
        std::filesystem::create_symlink(entry.path(), copy / entry.path().filename(), error);
    mirrored += (mirrored.empty() ? "" : ":") + copy.string();
  }
  ::setenv("XDG_DATA_DIRS", mirrored.c_str(), 1);
}

// The processes whose parent is `parent` and whose command is `name`.
std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (command) state ppid ...": the command may hold spaces.
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && line.substr(open + 1, close - open - 1) == name)
      found.push_back(pid_t(std::stoi(line.substr(0, open))));
  }
  return found;
}

class GuideDesktopTest : public testing::Test {
 protected:
  // The desktop, shared by the tests: its data folders, the browser, and
  // the environment the application inherits.
  static void SetUpTestSuite() {
    desktop = new TempDir;
    useDataFoldersWithoutApplications(*desktop);
    // Notes its pid and the address, then ends with the status it reads
    // from "browser-status": a pipe there holds it, as a browser runs on.
    const std::string browser = desktop->write("browser", "#!/bin/sh\n"
                                                          "echo \"$$ $1\" >> '" + desktop->path() + "/browsed'\n"
                                                          "read status < '" + desktop->path() + "/browser-status'\n"
                                                          "exit \"$status\"\n");
    ::chmod(browser.c_str(), 0755);
    ::setenv("BROWSER", browser.c_str(), 1);
    // xdg-open's own way, not a desktop environment's opener, and no
    // mailcap entry of this machine's before the browser.
    ::setenv("XDG_CURRENT_DESKTOP", "X-Generic", 1);
    ::setenv("MAILCAPS", desktop->write("mailcap", "").c_str(), 1);
  }

  static void TearDownTestSuite() {
    delete desktop;
    desktop = nullptr;
  }

  void SetUp() override {
    useReturningUsersFolders(home);
    ::unlink((*desktop / "browsed").c_str());
    ASSERT_TRUE(driver.connected());
    program = wrenfoldProgram();
    guideAddress = MakerAddresses::guidesPageAddressBeside(std::filesystem::canonical(program).string());
    application = std::make_unique<DesktopProcess>(program, std::vector<std::string>{});
    ASSERT_TRUE(wrenfoldCameUp(*application));
  }

  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& line : application->lines()) std::fprintf(stderr, "wrenfold: %s\n", line.c_str());
    std::fprintf(stderr, "browsed: %s\n", readFile(*desktop / "browsed").c_str());
  }

  // How the browser ends: with this status, or, with none, only once the
  // test releases it.
  void browserEnds(std::optional<int> status) {
    const std::string file = *desktop / "browser-status";
    ::unlink(file.c_str());
    if (status)
      desktop->write("browser-status", std::to_string(*status) + "\n");
    else
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  }

  void releaseBrowser(int status) {
    const int pipe = ::open((*desktop / "browser-status").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    const std::string line = std::to_string(status) + "\n";
    ASSERT_EQ(::write(pipe, line.data(), line.size()), ssize_t(line.size()));
    ::close(pipe);
  }

  // "pid address" for each start of the browser.
  std::vector<std::string> browsed() {
    std::vector<std::string> lines;
    std::istringstream text(readFile(*desktop / "browsed"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  std::vector<pid_t> openers() { return childrenNamed(application->pid(), "xdg-open"); }

  std::optional<ShownWindow> shownTitled(const std::string& title) {
    for (const auto& window : shownWindowsOf(driver.display(), application->pid()))
      if (windowName(driver.display(), window.window) == title) return window;
    return std::nullopt;
  }

  std::optional<ShownWindow> alert() {
    for (const auto& window : shownWindowsOf(driver.display(), application->pid()))
      if (isDialog(driver.display(), window.window)) return window;
    return std::nullopt;
  }

  // A second start with the settings address: the running one shows its
  // settings window, on the General page.
  ShownWindow openSettings() {
    DesktopProcess second(program, {"wrenfold://settings"});
    EXPECT_TRUE(waitFor([&] { return !second.running(); }));
    std::optional<ShownWindow> settings;
    EXPECT_TRUE(waitFor([&] { return (settings = shownTitled(settingsTitle)).has_value(); }));
    return settings.value_or(ShownWindow{});
  }

  // Whether the pointer shows a hand at (x, y), once the application has
  // taken in the move.
  bool handAt(unsigned long window, int x, int y) {
    driver.movePointer(x, y);
    if (!applicationCaughtUp(window)) return false;
    const std::string shape = pointerShape(driver.display());
    return shape == "pointer" || shape == "pointing_hand" || shape == "hand1" || shape == "hand2";
  }

  // The guides row, as a person's pointer finds it: the one place of the
  // General page where the pointer is a hand across the row, at its title
  // and at its arrow (a link is a hand over its text only, the colour
  // swatches lie right of their title). The page scrolls down until it
  // shows.
  std::optional<std::pair<int, int>> guidesRow(const ShownWindow& settings) {
    const int left = settings.x + settings.width * 40 / 100;
    const int right = settings.x + settings.width * 85 / 100;
    // Well under the height of a row, so none is stepped over.
    constexpr int step = 6;
    // More than the General page's length in windows of the smallest size.
    constexpr int pages = 6;
    for (int page = 0; page < pages; ++page) {
      for (int y = settings.y + 40; y < settings.y + settings.height - 8; y += step)
        if (handAt(settings.window, right, y) && handAt(settings.window, left, y)) return std::pair{left, y};
      driver.scrollDown(right, settings.y + settings.height / 2, 5);
    }
    return std::nullopt;
  }

  void clickGuidesAndTips() {
    const ShownWindow settings = openSettings();
    ASSERT_NE(settings.window, 0u);
    const auto row = guidesRow(settings);
    ASSERT_TRUE(row.has_value()) << "no guides row on the General page";
    driver.click(row->first, row->second);
  }

  // Whether an alert of ours is shown once the application and the window
  // manager have handled everything asked of them so far.
  bool alertShownNow(unsigned long ourWindow) {
    EXPECT_TRUE(applicationCaughtUp(ourWindow));
    EXPECT_TRUE(windowManagerCaughtUp(driver.display()));
    return alert().has_value();
  }

  static inline TempDir* desktop = nullptr;
  TempDir home;
  XTestDriver driver;
  std::string program;
  std::string guideAddress;
  std::unique_ptr<DesktopProcess> application;
};

TEST_F(GuideDesktopTest, TheBrowserNamedByBROWSEROpensTheGuideAndNoAlertComes) {
  browserEnds(0);
  clickGuidesAndTips();
  ASSERT_TRUE(waitFor([&] { return browsed().size() == 1; }));
  EXPECT_EQ(browsed()[0].substr(browsed()[0].find(' ') + 1), guideAddress);
  // The opener has ended and the application has reaped it: its answer is
  // in.
  ASSERT_TRUE(waitFor([&] { return openers().empty(); }));
  const auto settings = shownTitled(settingsTitle);
  ASSERT_TRUE(settings.has_value());
  EXPECT_FALSE(alertShownNow(settings->window));
}

TEST_F(GuideDesktopTest, ABrowserStillRunningOutlivesTheSettingsWindowAndItsOpenerIsReapedOnceItEnds) {
  browserEnds(std::nullopt);
  clickGuidesAndTips();
  ASSERT_TRUE(waitFor([&] { return browsed().size() == 1; }));
  const pid_t browserPid = pid_t(std::stoi(browsed()[0]));
  auto settings = shownTitled(settingsTitle);
  ASSERT_TRUE(settings.has_value());
  EXPECT_FALSE(alertShownNow(settings->window)) << "an opener still running is no failure";

  askWindowManagerToClose(driver.display(), settings->window);
  ASSERT_TRUE(waitFor([&] { return !shownTitled(settingsTitle).has_value(); }));
  EXPECT_EQ(::kill(browserPid, 0), 0) << "the browser ended with the window";
  EXPECT_EQ(openers().size(), 1u);

  releaseBrowser(0);
  EXPECT_TRUE(waitFor([&] { return openers().empty(); })) << "the opener was left a zombie";
  // Settings again, after the opener's answer: no alert came before it.
  settings = openSettings();
  EXPECT_FALSE(alertShownNow(settings->window));
}

TEST_F(GuideDesktopTest, WhereNothingCanOpenTheGuideTheAlertSaysWhereItIs) {
  browserEnds(1);
  clickGuidesAndTips();
  std::optional<ShownWindow> shown;
  ASSERT_TRUE(waitFor([&] { return (shown = alert()).has_value(); }));
  // xdg-open tries BROWSER's browsers, then them again in place of the
  // ones it knows by name.
  EXPECT_FALSE(browsed().empty()) << "the browser was not tried";
  EXPECT_TRUE(openers().empty());
  // The alert for people to look at: the guide's path whole on its line.
  QImage picture;
  waitFor([&] {
    picture = QGuiApplication::primaryScreen()
                  ->grabWindow(0, shown->x, shown->y, shown->width, shown->height)
                  .toImage();
    return isPainted(picture);
  });
  const std::string path = std::string(WF_GALLERY_DIR) + "/desktop/guide-unopened-alert.png";
  EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
  askWindowManagerToClose(driver.display(), shown->window);
  EXPECT_TRUE(waitFor([&] { return !alert().has_value(); }));
}

}  // namespace
}  // namespace wf::test
