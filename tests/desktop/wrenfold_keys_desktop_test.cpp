// The application's keys where the X11 desktop meets them, against one
// running wrenfold started while the Caps Lock lock was on: the lock goes
// off with the remap and stays off after the application quits; the Vetch
// key's shortcuts run on every press when the keys arrive through XTest,
// as they do from VNC servers, input sharing and on-screen keyboards; and
// a save from a browser's window records the page's address and leaves
// the person's selections as they were; a program that holds the
// clipboard or the primary selection and does not answer costs a key press
// one wait, and the next press none.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/x11_rules/x11_key_codes.h"
#include "tests/desktop/support/desktop_home.h"
#include "tests/desktop/support/desktop_notebook.h"
#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/desktop_windows.h"
#include "tests/desktop/support/selection_owner.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/xtest_driver.h"
#include "tests/support/temp_dir.h"

namespace wf::test {
namespace {

constexpr double wrenfoldStartSeconds = 60;
const std::string keysUsersClipboard = "user's clipboard";

// Stored keys of the shortcuts the rows use.
constexpr std::uint16_t secondClipboardCopyKeyC = 8;
constexpr std::uint16_t isoWeekKeyW = 13;
constexpr std::uint16_t saveToNotebookKeyS = 1;
constexpr std::uint16_t saveHighlightedKeyH = 4;
constexpr std::uint16_t saveWithCommentKeyA = 0;
constexpr unsigned returnKeycode = 36;
constexpr std::uint16_t pasteKeyV = 9;
constexpr unsigned letterAKeycode = 38;

class ApplicationKeysDesktopTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new TempDir;
    // Someone who has seen the welcome window: nothing takes the focus.
    useReturningUsersFolders(*home);
    {
      // The person left Caps Lock on before starting the application.
      XTestDriver driver;
      driver.tap(XTestDriver::capsLock);
      lockWasOnAtStart = driver.capsLockIsOn();
    }
    const char* path = std::getenv("WF_WRENFOLD");
    application = new DesktopProcess(path ? path : "wrenfold", {});
    started = waitFor([] { return application->find("CapsLockRemapper: Caps Lock → F18 active").has_value(); },
                      wrenfoldStartSeconds);
  }

  static void TearDownTestSuite() {
    const int status = application->stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    XTestDriver driver;
    EXPECT_FALSE(driver.capsLockIsOn()) << "the lock came back on with the keymap";
    delete application;
    application = nullptr;
    delete home;
    home = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(started) << "wrenfold did not remap Caps Lock";
    ASSERT_TRUE(driver.connected());
  }

  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& line : application->lines()) std::fprintf(stderr, "wrenfold: %s\n", line.c_str());
    if (target)
      for (const auto& line : target->process().lines()) std::fprintf(stderr, "target: %s\n", line.c_str());
  }

  void openTarget(std::vector<std::string> arguments = {}) {
    target = std::make_unique<TargetWindow>(std::move(arguments));
    ASSERT_TRUE(target->ready());
    driver.focus(target->window());
    ASSERT_TRUE(waitFor([&] { return driver.focusedWindow() == target->window(); }));
  }

  // Caps Lock held, the shortcuts' keys pressed in turn.
  void vetch(std::uint16_t key) {
    const auto keycode = X11KeyCodes::x11KeycodeForMacKeyCode(key);
    ASSERT_TRUE(keycode.has_value()) << key;
    driver.press(XTestDriver::capsLock);
    driver.tap(*keycode);
    driver.release(XTestDriver::capsLock);
  }

  // Whether Caret has shown a message starting with one of `messages` in a
  // bubble that is not one of `before`.
  bool caretSaidSince(const std::set<unsigned long>& before, std::initializer_list<std::string_view> messages) {
    for (const ShownWindow& shown : shownWindowsOf(driver.display(), application->pid())) {
      const std::string name = windowName(driver.display(), shown.window);
      if (before.contains(shown.window)) continue;
      for (std::string_view message : messages)
        if (name.starts_with(message)) return true;
    }
    return false;
  }
  // Whether Caret has shown the end of a second-clipboard copy (what was
  // copied, or that nothing was) in a bubble that is not one of `before`.
  bool caretEndedACopySince(const std::set<unsigned long>& before) {
    return caretSaidSince(before, {"Nothing selected", "Copied: "});
  }
  std::set<unsigned long> applicationWindows() {
    std::set<unsigned long> windows;
    for (const ShownWindow& shown : shownWindowsOf(driver.display(), application->pid())) windows.insert(shown.window);
    return windows;
  }

  // Control chords of `key` that reached the window.
  long controlPresses(std::uint16_t key) {
    const std::string chord = " " + std::to_string(*X11KeyCodes::x11KeycodeForMacKeyCode(key)) + " ctrl";
    long count = 0;
    for (const auto& press : target->keyPresses()) count += press.ends_with(chord);
    return count;
  }

  static TempDir* home;
  static DesktopProcess* application;
  static bool started;
  static bool lockWasOnAtStart;
  XTestDriver driver;
  std::unique_ptr<TargetWindow> target;
};

TempDir* ApplicationKeysDesktopTest::home = nullptr;
DesktopProcess* ApplicationKeysDesktopTest::application = nullptr;
bool ApplicationKeysDesktopTest::started = false;
bool ApplicationKeysDesktopTest::lockWasOnAtStart = false;

// Caps Lock is the Vetch key now, so nothing could switch a lock left on
// off again: the remap switches it off, and typed letters are small.
TEST_F(ApplicationKeysDesktopTest, ACapsLockLockOnAtStartIsSwitchedOff) {
  ASSERT_TRUE(lockWasOnAtStart);
  EXPECT_FALSE(driver.capsLockIsOn());
  openTarget();
  driver.tap(letterAKeycode);
  EXPECT_TRUE(target->waitForLineText("a")) << target->lineText();
}

// The copy keystroke we type releases C at the server while the person
// still holds it (the shortcut's own key): their own release of C a moment
// later reaches nobody, yet each press must count as a press, not as the
// held key repeating. Keys from XTest's keyboard (which every XTest client
// shares: VNC servers, input sharing, on-screen keyboards) and from the
// server's own keyboard (as a person's keyboard beside XTest) alike.
TEST_F(ApplicationKeysDesktopTest, EveryVetchCOfARowCopies) {
  struct Case {
    const char* name;
    XTestDriver::Keyboard keyboard;
    std::vector<std::uint16_t> keys;  // one Vetch-key hold each
    long copies;
  };
  const std::vector<std::uint16_t> fourCopies(4, secondClipboardCopyKeyC);
  const Case cases[] = {
      {"four in a row through XTest", XTestDriver::Keyboard::xtest, fourCopies, 4},
      {"a week stamp between two through XTest", XTestDriver::Keyboard::xtest,
       {secondClipboardCopyKeyC, isoWeekKeyW, secondClipboardCopyKeyC}, 2},
      {"four in a row on another keyboard", XTestDriver::Keyboard::server, fourCopies, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XTestDriver keyboard(c.keyboard);
    ASSERT_TRUE(keyboard.connected());
    openTarget();
    ASSERT_TRUE(target->command("set words to copy"));
    ASSERT_TRUE(target->command("select-all"));
    long copies = 0;
    for (std::uint16_t key : c.keys) {
      const bool copy = key == secondClipboardCopyKeyC;
      // A person's key stays down until its shortcut has typed: held until
      // the copy's or the stamp's paste's chord has reached the window, up
      // to the release of its C or V.
      const std::uint16_t chordKey = copy ? secondClipboardCopyKeyC : pasteKeyV;
      const std::string chordEnd = std::string(" key release ") + (copy ? "c " : "v ") +
                                   std::to_string(*X11KeyCodes::x11KeycodeForMacKeyCode(chordKey));
      const std::size_t from = target->process().lines().size();
      const std::set<unsigned long> windowsBefore = applicationWindows();
      const std::string clipboardBefore = target->ask("clipboard");
      copies += copy;
      const unsigned keycode = *X11KeyCodes::x11KeycodeForMacKeyCode(key);
      keyboard.press(XTestDriver::capsLock);
      keyboard.press(keycode);
      EXPECT_TRUE(waitFor([&] { return target->process().find(chordEnd, from).has_value(); }))
          << (copy ? "copy " + std::to_string(copies) : std::string("the stamp")) << " was not typed";
      keyboard.release(keycode);
      keyboard.release(XTestDriver::capsLock);
      // The shortcut is done before the next hold (what a copy leaves on
      // the clipboard is the second clipboard's rows' business: on a
      // loaded machine a copy may land after its wait and count as
      // nothing selected).
      if (copy)
        EXPECT_TRUE(waitFor([&] { return caretEndedACopySince(windowsBefore); }));
      else
        EXPECT_TRUE(waitFor([&] { return target->ask("clipboard") == clipboardBefore; }));
      ASSERT_TRUE(target->command("select-all"));
    }
    EXPECT_EQ(controlPresses(secondClipboardCopyKeyC), c.copies);
  }
}

// A window of Firefox's class is a known browser: the save also copies the
// address from its address bar (Control-L, copy, Escape), the note has
// it, the page keeps its selection and the user's clipboard comes back.
TEST_F(ApplicationKeysDesktopTest, ASaveFromABrowserRecordsThePageAddress) {
  const std::string address = "https://example.org/a";
  const std::string page = "words on the page";
  openTarget({"--class", "firefox", "--address", address});
  ASSERT_TRUE(target->command("set-edit " + page));
  ASSERT_TRUE(target->command("focus edit"));
  ASSERT_TRUE(target->command("select-all"));
  ASSERT_TRUE(target->command("copy " + keysUsersClipboard));
  vetch(saveToNotebookKeyS);
  std::optional<Json> entry;
  ASSERT_TRUE(waitFor([&] { return (entry = notebookEntryWithText(page)).has_value(); }));
  ASSERT_TRUE(entry->contains("source"));
  const Json& source = (*entry)["source"];
  EXPECT_EQ(source.value("url", std::string()), address) << source.dump();
  EXPECT_EQ(source.value("bundleIdentifier", std::string()), "org.mozilla.firefox") << source.dump();
  // Escape left the address bar for the page, whose text is still selected.
  EXPECT_TRUE(waitFor([&] { return target->ask("selection") == page; })) << target->ask("selection");
  EXPECT_TRUE(waitFor([&] { return target->ask("clipboard") == keysUsersClipboard; }));
}

// Selecting the address bar to copy the address makes it the primary
// selection; after every kind of save a middle click still pastes what the
// person had selected, not the page's address.
TEST_F(ApplicationKeysDesktopTest, ASaveFromABrowserKeepsThePrimarySelection) {
  struct Save {
    const char* name;
    std::uint16_t key;
    bool withComment;
  };
  const Save saves[] = {
      {"save", saveToNotebookKeyS, false},
      {"highlighted", saveHighlightedKeyH, false},
      {"with a comment", saveWithCommentKeyA, true},
  };
  const std::string address = "https://example.org/b";
  for (const Save& save : saves) {
    SCOPED_TRACE(save.name);
    const std::string page = std::string("page words to keep, ") + save.name;
    openTarget({"--class", "firefox", "--address", address});
    ASSERT_TRUE(target->command("set-edit " + page));
    ASSERT_TRUE(target->command("focus edit"));
    ASSERT_TRUE(target->command("select-all"));
    ASSERT_TRUE(target->command("copy " + keysUsersClipboard));
    // What the person selected in the page, as a browser offers it.
    ASSERT_TRUE(target->command("copy-primary " + page));
    const std::string primaryBefore = target->ask("primary");
    ASSERT_EQ(primaryBefore, page);
    vetch(save.key);
    if (save.withComment) {
      // The popup takes the keyboard; Return saves it without a comment.
      ASSERT_TRUE(waitFor([&] { return driver.focusedWindow() != target->window(); }));
      driver.tap(returnKeycode);
    }
    std::optional<Json> entry;
    ASSERT_TRUE(waitFor([&] { return (entry = notebookEntryWithText(page)).has_value(); })) << notebookFileText();
    ASSERT_TRUE(entry->contains("source"));
    EXPECT_EQ((*entry)["source"].value("url", std::string()), address) << (*entry)["source"].dump();
    EXPECT_TRUE(waitFor([&] { return target->ask("primary") == primaryBefore; })) << target->ask("primary");
    EXPECT_TRUE(waitFor([&] { return target->ask("clipboard") == keysUsersClipboard; }))
        << target->ask("clipboard");
  }
}

// A program that holds the clipboard and does not answer (it lists text
// and 30 more formats, as office programs do, and never gives their
// bytes), or that
// answers in chunks without end: the key press waits for it once, then the
// shortcut goes on with nothing read ("Nothing selected": the selection was
// copied, but the time to read it was spent), and the next press, the
// selection's copy on the clipboard now, does its work.
TEST_F(ApplicationKeysDesktopTest, AClipboardThatDoesNotAnswerCostsOnePressOneWait) {
  struct Case {
    const char* name;
    std::vector<std::string> owner;
    std::uint16_t key;
    const char* done;  // what Caret says at the next press
  };
  const std::vector<std::string> silent = {"--offer", "UTF8_STRING", "held", "--formats", "30", "--silent"};
  const std::vector<std::string> trickles = {"--offer", "UTF8_STRING", "never all of it", "--trickle", "20"};
  const Case cases[] = {
      {"save, an owner that does not answer", silent, saveToNotebookKeyS, "Saved: "},
      {"second clipboard, an owner that does not answer", silent, secondClipboardCopyKeyC, "Copied: "},
      {"save, an answer in chunks without end", trickles, saveToNotebookKeyS, "Saved: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openTarget();
    ASSERT_TRUE(target->command(std::string("set words of ") + c.name));
    ASSERT_TRUE(target->command("select-all"));
    SelectionOwner owner(c.owner);
    ASSERT_TRUE(owner.ready());

    std::set<unsigned long> before = applicationWindows();
    vetch(c.key);
    EXPECT_TRUE(waitFor([&] { return caretSaidSince(before, {"Nothing selected"}); }));
    EXPECT_EQ(owner.dataRequests().size(), 1u);

    before = applicationWindows();
    ASSERT_TRUE(target->command("select-all"));
    vetch(c.key);
    EXPECT_TRUE(waitFor([&] { return caretSaidSince(before, {c.done}); }));
    EXPECT_EQ(owner.dataRequests().size(), 1u);
  }
}

// A browser's page that holds the primary selection and does not answer:
// a save from it waits once, and the next save, the page still holding
// it, asks it nothing.
TEST_F(ApplicationKeysDesktopTest, ABrowserPageThatDoesNotAnswerCostsASaveOneWait) {
  SelectionOwner page({"--selection", "PRIMARY", "--formats", "30", "--silent", "--class", "firefox"});
  ASSERT_TRUE(page.ready());
  for (int attempt = 0; attempt < 10 && driver.focusedWindow() != page.window(); ++attempt) {
    driver.focus(page.window());
    waitFor([&] { return driver.focusedWindow() == page.window(); }, 2);
  }
  ASSERT_EQ(driver.focusedWindow(), page.window());
  for (const char* press : {"first save", "next save"}) {
    SCOPED_TRACE(press);
    const std::set<unsigned long> before = applicationWindows();
    vetch(saveToNotebookKeyS);
    EXPECT_TRUE(waitFor([&] { return caretSaidSince(before, {"Nothing selected"}); }));
    EXPECT_EQ(page.dataRequests().size(), 1u);
  }
}

}  // namespace
}  // namespace wf::test
