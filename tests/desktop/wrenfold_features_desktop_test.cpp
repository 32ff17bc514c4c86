// The application's Vetch-key features as a person uses them, one table
// per feature, against one running wrenfold: each row holds Caps Lock,
// presses the shortcut's keys in the focused target window, and checks
// what the window's field holds, that none of the keys reached the window
// itself, and that the user's clipboard is theirs again afterwards. Then
// a rich paste, a second start of the program (its menu window opens), the
// notebook's saves, a copy of nothing, fifty pastes in a row, a window
// busy when the paste arrives, a terminal, and the menu on a double tap.
// The windows after each row go into the gallery. When the suite ends the
// application quits, and Caps Lock, the lock modifier and the bridge's
// socket must be as before it started.
#include <gtest/gtest.h>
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
#include <vector>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/base/json.h"
#include "platform/base/paths.h"
#include "platform/linux/x11_rules/x11_key_codes.h"
#include "tests/desktop/support/desktop_home.h"
#include "tests/desktop/support/desktop_keymap.h"
#include "tests/desktop/support/desktop_notebook.h"
#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/desktop_windows.h"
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
  std::vector<std::uint16_t> keys;  // the shortcuts' stored keys, pressed in one hold of Caps Lock
  const char* before;               // the field's text before the keys ("" for none)
  const char* expected;             // what the field holds afterwards (a pattern)
};

// Stored keys of the shortcuts used beyond the tables.
constexpr std::uint16_t dateKey = 2;
constexpr std::uint16_t saveKey = 1;
constexpr std::uint16_t saveHighlightedKey = 4;
constexpr std::uint16_t saveWithCommentKey = 0;
constexpr std::uint16_t markdownToHTMLKey = 5;
constexpr std::uint16_t openNotebookKey = 45;
constexpr std::uint16_t emailSnippetKey = 18;
constexpr std::uint16_t secondClipboardCopyKey = 8;
constexpr const char* emailSnippet = "you@example.com";
constexpr unsigned returnKey = 36;

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ApplicationFeaturesDesktopTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new TempDir;
    // Someone who has seen the welcome window: nothing takes the focus.
    useReturningUsersFolders(*home);
    const char* path = std::getenv("WF_WRENFOLD");
    application = new DesktopProcess(path ? path : "wrenfold", {});
    started = waitFor([] { return application->find("CapsLockRemapper: Caps Lock → F18 active").has_value(); },
                      startSeconds);
  }

  static void TearDownTestSuite() {
    const std::string socket = relaySocket();
    EXPECT_EQ(::access(socket.c_str(), F_OK), 0) << "the bridge was not listening at " << socket;
    const int status = application->stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    const DesktopKeymap after = DesktopKeymap::now();
    EXPECT_TRUE(after.capsIsCapsLock()) << after.keys;
    EXPECT_FALSE(after.lockIsEmpty()) << after.modifiers;
    EXPECT_NE(::access(socket.c_str(), F_OK), 0) << socket << " was left behind";
    delete application;
    application = nullptr;
    delete home;
    home = nullptr;
  }

  static std::string relaySocket() {
    return Paths::fromProcessEnvironment().groupContainer() + "/mcp.sock";
  }

  void SetUp() override {
    ASSERT_TRUE(started) << "wrenfold did not remap Caps Lock";
    ASSERT_TRUE(driver.connected());
    ASSERT_TRUE(target.ready());
    focus(target);
  }

  void focus(TargetWindow& window) {
    driver.focus(window.window());
    ASSERT_TRUE(waitFor([&] { return driver.focusedWindow() == window.window(); }));
  }

  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& line : application->lines()) std::fprintf(stderr, "wrenfold: %s\n", line.c_str());
    for (const auto& line : target.process().lines()) std::fprintf(stderr, "target: %s\n", line.c_str());
  }

  void setField(const std::string& text, TargetWindow* into = nullptr) {
    TargetWindow& window = into ? *into : target;
    ASSERT_TRUE(window.command(text.empty() ? "clear" : "set " + text));
  }

  // The user copied something in another application (the target).
  void userCopies(const std::string& text = usersClipboard) { ASSERT_TRUE(target.command("copy " + text)); }

  std::string clipboard() { return target.ask("clipboard"); }

  // Caps Lock held, the shortcuts' keys pressed in turn.
  void vetch(const std::vector<std::uint16_t>& keys) {
    driver.press(capsKey);
    for (std::uint16_t key : keys) {
      const auto keycode = X11KeyCodes::x11KeycodeForMacKeyCode(key);
      EXPECT_TRUE(keycode.has_value()) << key;
      if (keycode) driver.tap(*keycode);
    }
    driver.release(capsKey);
  }
  void vetch(std::uint16_t key) { vetch(std::vector<std::uint16_t>{key}); }

  // Windows of the application that are shown now.
  std::vector<unsigned long> shownWindows() {
    std::vector<unsigned long> shown;
    for (const ShownWindow& window : shownWindowsOf(driver.display(), application->pid()))
      shown.push_back(window.window);
    return shown;
  }

  // The menu window, once shown: ours, larger than Caret's bubble, and not
  // among the windows shown `before` it was asked for (0 until then). The
  // bubble of an earlier row may come or go meanwhile, so a count of our
  // windows tells nothing.
  unsigned long menuShownSince(const std::vector<unsigned long>& before) {
    for (const ShownWindow& window : shownWindowsOf(driver.display(), application->pid()))
      if (std::find(before.begin(), before.end(), window.window) == before.end() && window.width > 200 &&
          window.height > 200)
        return window.window;
    return 0;
  }

  bool isShown(unsigned long window) {
    const auto now = shownWindows();
    return std::find(now.begin(), now.end(), window) != now.end();
  }

  // Caret's bubble is named after its message.
  unsigned long shownWindowNamed(const std::string& name) {
    for (unsigned long window : shownWindows())
      if (windowName(driver.display(), window) == name) return window;
    return 0;
  }

  // Neither Caps Lock nor the shortcut's key reached the window as itself
  // (the pastes' and copies' own Control chords do).
  void expectNoKeyLeaked(std::uint16_t key) { expectNoKeyLeaked(key, target); }
  void expectNoKeyLeaked(std::uint16_t key, TargetWindow& window) {
    const std::string keycode = " " + std::to_string(*X11KeyCodes::x11KeycodeForMacKeyCode(key)) + " ";
    for (const auto& press : window.keyPresses()) {
      EXPECT_EQ(press.find(" 66"), std::string::npos) << press;
      const std::string padded = press + " ";
      if (padded.find(keycode) != std::string::npos) {
        EXPECT_NE(press.find("ctrl"), std::string::npos) << press;
      }
    }
  }

  // The largest of them: a window rather than Caret's bubble beside it.
  ShownWindow largestShownWindow() {
    ShownWindow largest;
    for (const ShownWindow& window : shownWindowsOf(driver.display(), application->pid()))
      if (long(window.width) * window.height > long(largest.width) * largest.height) largest = window;
    return largest;
  }

  // A window just mapped may not have painted yet (it grabs as one flat
  // colour): the picture is taken once it shows more than one.
  void screenshot(const std::string& name, unsigned long window = 0) {
    const auto grab = [&] { return QGuiApplication::primaryScreen()->grabWindow(window ? window : target.window()); };
    QPixmap picture = grab();
    waitFor([&] {
      picture = grab();
      return isPainted(picture.toImage());
    });
    const std::string path = std::string(WF_GALLERY_DIR) + "/desktop/" + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
  }

  void runRows(const char* feature, const std::vector<Row>& rows, TargetWindow* into = nullptr) {
    TargetWindow& window = into ? *into : target;
    if (into) focus(window);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      setField(row.before, &window);
      userCopies();
      const std::regex expected(row.expected);
      vetch(row.keys);
      EXPECT_TRUE(waitFor([&] { return std::regex_match(window.lineText(), expected); })) << window.lineText();
      EXPECT_TRUE(waitFor([&] { return clipboard() == usersClipboard; })) << clipboard();
      for (std::uint16_t key : row.keys) expectNoKeyLeaked(key, window);
      screenshot(std::string(feature) + "-" + row.name, window.window());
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
                             {"date", {2}, "", R"(\d{4}-\d{2}-\d{2})"},
                             {"time", {17}, "at ", R"(at \d{2}:\d{2})"},
                             {"iso-week", {13}, "", R"(W\d{2})"},
                             {"iso-8601", {34}, "", R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)"},
                             {"date-and-time-in-one-hold", {2, 17}, "", R"(\d{4}-\d{2}-\d{2}\d{2}:\d{2})"},
                         });
}

TEST_F(ApplicationFeaturesDesktopTest, Snippets) {
  runRows("snippets", {
                          {"email", {18}, "", "you@example\\.com"},
                          {"phone", {19}, "call ", "call \\+1 555-0100"},
                          {"name", {20}, "", "Your Name"},
                      });
}

TEST_F(ApplicationFeaturesDesktopTest, PastePlainText) {
  runRows("paste-plain",
          {{"into-empty-field", {35}, "", "user's clipboard"}, {"after-text", {35}, "x ", "x user's clipboard"}});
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

// Markdown on the clipboard pasted as HTML into a text area that takes
// formatted text: the markup is gone, the formatted text is there, and the
// clipboard keeps the converted contents.
TEST_F(ApplicationFeaturesDesktopTest, MarkdownIsPastedAsFormattedText) {
  TargetWindow rich({"--rich"});
  ASSERT_TRUE(rich.ready());
  focus(rich);
  ASSERT_TRUE(rich.command("focus edit"));
  userCopies("**bold** and _leaning_ words");
  vetch(markdownToHTMLKey);
  const std::regex formatted(R"(\s*bold and leaning words\s*)");
  EXPECT_TRUE(waitFor([&] { return std::regex_match(rich.editText(), formatted); })) << rich.editText();
  EXPECT_TRUE(waitFor([&] { return clipboard() == "**bold** and _leaning_ words"; })) << clipboard();
  expectNoKeyLeaked(markdownToHTMLKey, rich);
  screenshot("rich-paste-html", rich.window());
}

// Without a tray the running instance opens its menu when the program is
// started again; the second process hands over and ends.
TEST_F(ApplicationFeaturesDesktopTest, ASecondStartHandsOverToTheRunningInstance) {
  // Caret's bubble of an earlier row may still be up.
  const std::vector<unsigned long> before = shownWindows();
  const char* path = std::getenv("WF_WRENFOLD");
  DesktopProcess second(path ? path : "wrenfold", {});
  ASSERT_TRUE(second.started());
  ASSERT_TRUE(waitFor([&] { return !second.running(); }));
  const int status = second.stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  unsigned long menu = 0;
  ASSERT_TRUE(waitFor([&] { return (menu = menuShownSince(before)) != 0; }));
  screenshot("menu-window", menu);
  // The menu closes on a double tap.
  driver.tap(capsKey);
  driver.tap(capsKey);
  EXPECT_TRUE(waitFor([&] { return !isShown(menu); }));
}

// The selection in the window in front saved into the notebook: the entry
// names the window's application as its source, and the user's clipboard
// (used for the copy) is theirs again afterwards.
TEST_F(ApplicationFeaturesDesktopTest, SelectionsAreSavedToTheNotebookWithTheirSource) {
  struct Save {
    const char* name;
    std::uint16_t key;
    const char* text;
    bool highlighted;
    const char* comment;  // typed into the comment popup; null without one
  };
  const Save saves[] = {
      {"save", saveKey, "plain saved words", false, nullptr},
      {"highlighted", saveHighlightedKey, "highlighted saved words", true, nullptr},
      {"with-comment", saveWithCommentKey, "commented saved words", false, "why"},
  };
  for (const Save& save : saves) {
    SCOPED_TRACE(save.name);
    focus(target);
    setField(save.text);
    userCopies();
    ASSERT_TRUE(target.command("select-all"));
    vetch(save.key);
    if (save.comment) {
      // The popup takes the keyboard; the comment is typed there.
      ASSERT_TRUE(waitFor([&] { return driver.focusedWindow() != target.window(); }));
      for (char letter : std::string(save.comment)) {
        // A lower-case letter's keysym is its character.
        const unsigned keycode = driver.keycodeOf(static_cast<std::uint32_t>(letter));
        ASSERT_NE(keycode, 0u) << letter;
        driver.tap(keycode);
      }
      driver.tap(returnKey);
    }
    std::optional<Json> entry;
    ASSERT_TRUE(waitFor([&] { return (entry = notebookEntryWithText(save.text)).has_value(); }))
        << notebookFileText();
    EXPECT_EQ(entry->value("isHighlighted", false), save.highlighted);
    EXPECT_EQ(entry->value("userComment", std::string()), save.comment ? save.comment : "");
    ASSERT_TRUE(entry->contains("source"));
    EXPECT_NE((*entry)["source"].value("appName", std::string()).find("desktop-target"), std::string::npos)
        << (*entry)["source"].dump();
    EXPECT_TRUE(waitFor([&] { return clipboard() == usersClipboard; })) << clipboard();
    expectNoKeyLeaked(save.key);
  }
  // The notebook window shows them.
  focus(target);
  vetch(openNotebookKey);
  ASSERT_TRUE(waitFor([&] { return largestShownWindow().width > 300; }));
  screenshot("notebook-window", largestShownWindow().window);
}

// A second-clipboard copy with nothing selected copies nothing: Caret says
// so, and the user's clipboard is as it was.
TEST_F(ApplicationFeaturesDesktopTest, CopyingWithNothingSelectedSaysNothingSelected) {
  setField("");
  userCopies();
  vetch(secondClipboardCopyKey);
  unsigned long bubble = 0;
  EXPECT_TRUE(waitFor([&] { return (bubble = shownWindowNamed("Nothing selected")) != 0; }));
  // This desktop has no compositing manager: the bubble's window is cut to
  // its rounded shape rather than showing black corners.
  EXPECT_TRUE(bubble && isShaped(driver.display(), bubble));
  EXPECT_EQ(clipboard(), usersClipboard);
  expectNoKeyLeaked(secondClipboardCopyKey);
  if (bubble) screenshot("nothing-selected-caret", bubble);
}

// Fifty pastes as fast as one hold after another can go: each lands, and
// the clipboard is the user's at the end, not the snippet of a paste whose
// restore was overtaken by the next.
TEST_F(ApplicationFeaturesDesktopTest, FiftyRapidPastesKeepTheUsersClipboard) {
  constexpr int pastes = 50;
  setField("");
  userCopies();
  auto pasteKeys = [&] {
    auto presses = target.keyPresses();
    return std::count_if(presses.begin(), presses.end(), [](const std::string& p) { return p.ends_with(" 55 ctrl"); });
  };
  std::string expected;
  for (int i = 1; i <= pastes; ++i) {
    vetch(emailSnippetKey);
    // The next hold starts as soon as this one's paste keystroke arrived,
    // before the window has read the clipboard.
    ASSERT_TRUE(waitFor([&] { return pasteKeys() >= i; })) << "paste " << i;
    expected += emailSnippet;
  }
  EXPECT_TRUE(target.waitForLineText(expected)) << target.lineText();
  EXPECT_TRUE(waitFor([&] { return clipboard() == usersClipboard; })) << clipboard();
  expectNoKeyLeaked(emailSnippetKey);
  screenshot("rapid-pastes");
}

// A window that reads the clipboard only 300 ms after the paste key still
// gets the snippet, and the user's clipboard comes back after it has.
TEST_F(ApplicationFeaturesDesktopTest, ABusyWindowStillGetsTheRightText) {
  TargetWindow busy({"--busy-paste", "300"});
  ASSERT_TRUE(busy.ready());
  runRows("busy-target",
          {{"snippet", {emailSnippetKey}, "", "you@example\\.com"}, {"date", {dateKey}, "", R"(\d{4}-\d{2}-\d{2})"}},
          &busy);
}

// A terminal: the paste goes through the primary selection and
// Shift-Insert, so the program in it gets the text and never ^C or ^V.
TEST_F(ApplicationFeaturesDesktopTest, PastesIntoATerminalWithoutInterruptingItsProgram) {
  TempDir dir;
  const std::string idFile = dir / "window";
  const std::string output = dir / "output";
  // Uncooked input: cat writes each byte as it comes, and ^C still ends it.
  DesktopProcess xterm("xterm", {"-geometry", "80x10+0+0", "-e", "sh", "-c",
                                 "echo $WINDOWID > " + idFile + "; stty -icanon; exec cat > " + output});
  ASSERT_TRUE(waitFor([&] { return ::access(output.c_str(), F_OK) == 0; }));
  const unsigned long window = std::stoul(readText(idFile));
  // Its window may not be shown yet: focused until it has the focus.
  for (int attempt = 0; attempt < 10 && driver.focusedWindow() != window; ++attempt) {
    driver.focus(window);
    waitFor([&] { return driver.focusedWindow() == window; }, 2);
  }
  ASSERT_EQ(driver.focusedWindow(), window);
  userCopies();
  vetch(emailSnippetKey);
  EXPECT_TRUE(waitFor([&] { return readText(output) == emailSnippet; })) << readText(output);
  EXPECT_TRUE(xterm.running()) << "the terminal's program was interrupted";
  EXPECT_TRUE(waitFor([&] { return clipboard() == usersClipboard; })) << clipboard();
  screenshot("terminal-paste", window);
}

// A double tap of the Vetch key opens the menu window; another closes it.
TEST_F(ApplicationFeaturesDesktopTest, ADoubleTapOpensAndClosesTheMenu) {
  // Windows of earlier cases (the notebook, a bubble) may still be up.
  const std::vector<unsigned long> before = shownWindows();
  driver.tap(capsKey);
  driver.tap(capsKey);
  unsigned long shown = 0;
  ASSERT_TRUE(waitFor([&] { return (shown = menuShownSince(before)) != 0; }));
  screenshot("menu-double-tap", shown);
  driver.tap(capsKey);
  driver.tap(capsKey);
  EXPECT_TRUE(waitFor([&] { return !isShown(shown); }));
}

}  // namespace
}  // namespace wf::test
