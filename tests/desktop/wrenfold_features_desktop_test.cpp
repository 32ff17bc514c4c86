// The application's Vetch-key features as a person uses them, one table
// per feature, against one running wrenfold: each row holds Caps Lock,
// presses the shortcut's key in the focused target window, and checks
// what the window's field holds, that neither key reached the window
// itself, and that the user's clipboard is theirs again afterwards. The
// window after each row goes into the gallery.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/linux/x11_rules/x11_key_codes.h"
#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/xtest_driver.h"
#include "tests/support/temp_dir.h"

namespace wf::test {
namespace {

constexpr unsigned capsKey = XTestDriver::capsLock;
constexpr double startSeconds = 60;
const std::string usersClipboard = "user's clipboard";

struct Row {
  const char* name;
  std::uint16_t key;     // the shortcut's stored key
  const char* before;    // the field's text before the keys ("" for none)
  const char* expected;  // what the field holds afterwards (a pattern)
};

class ApplicationFeaturesDesktopTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new TempDir;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      ::setenv(name, home->mkdir(name).c_str(), 1);
    // Someone who has seen the welcome window: nothing takes the focus.
    home->write("XDG_CONFIG_HOME/wrenfold/com.wrenfold.app.plist",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<plist version=\"1.0\"><dict><key>welcome.shown.v1</key><true/></dict></plist>\n");
    const char* path = std::getenv("WF_WRENFOLD");
    application = new DesktopProcess(path ? path : "wrenfold", {});
    started = waitFor([] { return application->find("CapsLockRemapper: Caps Lock → F18 active").has_value(); },
                      startSeconds);
  }

  static void TearDownTestSuite() {
    const int status = application->stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    delete application;
    application = nullptr;
    delete home;
    home = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(started) << "wrenfold did not remap Caps Lock";
    ASSERT_TRUE(driver.connected());
    ASSERT_TRUE(target.ready());
    driver.focus(target.window());
    ASSERT_TRUE(waitFor([&] { return driver.focusedWindow() == target.window(); }));
  }

  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& line : application->lines()) std::fprintf(stderr, "wrenfold: %s\n", line.c_str());
    for (const auto& line : target.process().lines()) std::fprintf(stderr, "target: %s\n", line.c_str());
  }

  void setField(const std::string& text) {
    ASSERT_TRUE(target.command(text.empty() ? "clear" : "set " + text));
  }

  // The user copied something in another application (the target).
  void userCopies() { ASSERT_TRUE(target.command("copy " + usersClipboard)); }

  std::string clipboard() {
    const std::size_t from = target.process().lines().size();
    target.send("clipboard");
    std::optional<std::size_t> answer;
    if (!waitFor([&] { return (answer = target.process().find(" clipboard ", from)).has_value(); })) return {};
    const std::string& line = target.process().lines()[*answer];
    return line.substr(line.find(" clipboard ") + 11);
  }

  // Caps Lock held, the shortcut's key pressed.
  void vetch(std::uint16_t key) {
    const auto keycode = X11KeyCodes::x11KeycodeForMacKeyCode(key);
    ASSERT_TRUE(keycode.has_value()) << key;
    driver.press(capsKey);
    driver.tap(*keycode);
    driver.release(capsKey);
  }

  // Neither Caps Lock nor the shortcut's key reached the window as itself
  // (the pastes' and copies' own Control chords do).
  void expectNoKeyLeaked(std::uint16_t key) {
    const std::string keycode = " " + std::to_string(*X11KeyCodes::x11KeycodeForMacKeyCode(key)) + " ";
    for (const auto& press : target.keyPresses()) {
      EXPECT_EQ(press.find(" 66"), std::string::npos) << press;
      const std::string padded = press + " ";
      if (padded.find(keycode) != std::string::npos) {
        EXPECT_NE(press.find("ctrl"), std::string::npos) << press;
      }
    }
  }

  void screenshot(const std::string& name) {
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(target.window());
    const std::string path = std::string(WF_GALLERY_DIR) + "/desktop/" + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
  }

  void runRows(const char* feature, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      setField(row.before);
      userCopies();
      vetch(row.key);
      const std::regex expected(row.expected);
      EXPECT_TRUE(waitFor([&] { return std::regex_match(target.lineText(), expected); })) << target.lineText();
      EXPECT_TRUE(waitFor([&] { return clipboard() == usersClipboard; })) << clipboard();
      expectNoKeyLeaked(row.key);
      screenshot(std::string(feature) + "-" + row.name);
    }
  }

  static TempDir* home;
  static DesktopProcess* application;
  static bool started;
  XTestDriver driver;
  TargetWindow target;
};

TempDir* ApplicationFeaturesDesktopTest::home = nullptr;
DesktopProcess* ApplicationFeaturesDesktopTest::application = nullptr;
bool ApplicationFeaturesDesktopTest::started = false;

TEST_F(ApplicationFeaturesDesktopTest, TextStamps) {
  runRows("text-stamps", {
                             {"date", 2, "", R"(\d{4}-\d{2}-\d{2})"},
                             {"time", 17, "at ", R"(at \d{2}:\d{2})"},
                             {"iso-week", 13, "", R"(W\d{2})"},
                             {"iso-8601", 34, "", R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)"},
                         });
}

TEST_F(ApplicationFeaturesDesktopTest, Snippets) {
  runRows("snippets", {
                          {"email", 18, "", "you@example\\.com"},
                          {"phone", 19, "call ", "call \\+1 555-0100"},
                          {"name", 20, "", "Your Name"},
                      });
}

TEST_F(ApplicationFeaturesDesktopTest, PastePlainText) {
  runRows("paste-plain", {{"into-empty-field", 35, "", "user's clipboard"}, {"after-text", 35, "x ", "x user's clipboard"}});
}

TEST_F(ApplicationFeaturesDesktopTest, SecondClipboardCopiesAndPastesBesideTheUsers) {
  setField("kept aside");
  userCopies();
  ASSERT_TRUE(target.command("select-all"));
  auto copies = [&] {
    auto presses = target.keyPresses();
    return std::count_if(presses.begin(), presses.end(), [](const std::string& p) { return p.ends_with(" 54 ctrl"); });
  };
  vetch(8);  // second clipboard: copy
  // The window is asked to copy; then the user's clipboard comes back.
  ASSERT_TRUE(waitFor([&] { return copies() == 1; }));
  EXPECT_TRUE(waitFor([&] { return clipboard() == usersClipboard; })) << clipboard();
  screenshot("second-clipboard-copy");
  setField("");
  vetch(9);  // second clipboard: paste
  EXPECT_TRUE(target.waitForLineText("kept aside")) << target.lineText();
  EXPECT_TRUE(waitFor([&] { return clipboard() == usersClipboard; })) << clipboard();
  expectNoKeyLeaked(8);
  expectNoKeyLeaked(9);
  screenshot("second-clipboard-paste");
}

}  // namespace
}  // namespace wf::test
