// The Vetch key on a real X server: the key interceptor over the X11
// backends, the physical Caps Lock key pressed through XTest, and the
// target program receiving (or not) what the keys type.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/posix/system_clock.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_event_tap.h"
#include "platform/linux/x11_keyboard.h"
#include "tests/desktop/support/desktop_key_host.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/xtest_driver.h"

namespace wf::test {
namespace {

// Physical keys (evdev key codes of Xvfb's keymap).
constexpr unsigned capsKey = XTestDriver::capsLock;
constexpr unsigned dKey = 40;       // inserts the date
constexpr unsigned sKey = 39;       // saves to the notebook
constexpr unsigned hKey = 43;       // types H itself
constexpr unsigned kKey = 45;       // types Control-K
constexpr unsigned gKey = 42;       // no shortcut
constexpr unsigned leftShiftKey = 50;

const std::regex datePattern("\\d{4}-\\d{2}-\\d{2}");

std::size_t datesIn(const std::string& text) {
  return std::size_t(std::distance(std::sregex_iterator(text.begin(), text.end(), datePattern), std::sregex_iterator()));
}

class VetchKeyDesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.connected());
    ASSERT_TRUE(target.ready());
    driver.focus(target.window());
    ASSERT_TRUE(waitFor([&] { return target.process().find("focus line").has_value(); }));
    // The user's clipboard, owned by another application.
    const auto before = host.desktop().pasteboard().changeCount();
    ASSERT_TRUE(target.command("copy user's clipboard"));
    ASSERT_TRUE(waitFor([&] {
      return host.desktop().pasteboard().changeCount() != before && QGuiApplication::clipboard()->text() == "user's clipboard";
    }));
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(waitFor([&] { return host.called("trusted"); }));
  }

  void TearDown() override {
    // What the application saw, for whoever reads a failure.
    if (HasFailure())
      for (const auto& line : target.process().lines()) std::fprintf(stderr, "target: %s\n", line.c_str());
  }

  bool clipboardIsTheUsers() {
    return waitFor([&] { return host.desktop().pasteboard().string(PasteboardReads()) == "user's clipboard"; });
  }

  XTestDriver driver;
  TargetWindow target;
  DesktopKeyHost host;
};

TEST_F(VetchKeyDesktopTest, CapsAndDTypesTheDateAndTheKeysNeverReachTheApplication) {
  driver.press(capsKey);
  driver.tap(dKey);
  driver.release(capsKey);
  ASSERT_TRUE(waitFor([&] { return datesIn(target.lineText()) == 1; })) << target.lineText();
  EXPECT_TRUE(std::regex_match(target.lineText(), datePattern)) << target.lineText();
  // Only the paste's keys arrived: Control and V.
  for (const auto& press : target.keyPresses())
    EXPECT_TRUE(press.find(" 37") != std::string::npos || press.find(" 55 ctrl") != std::string::npos) << press;
  EXPECT_TRUE(clipboardIsTheUsers());
}

TEST_F(VetchKeyDesktopTest, SeveralShortcutsInOneHold) {
  driver.press(capsKey);
  driver.tap(dKey);
  driver.tap(sKey);
  driver.tap(dKey);
  driver.release(capsKey);
  ASSERT_TRUE(waitFor([&] { return datesIn(target.lineText()) == 2; })) << target.lineText();
  EXPECT_TRUE(waitFor([&] { return host.called("save to notebook"); }));
  EXPECT_TRUE(clipboardIsTheUsers());
  // The hold is over: keys type again.
  driver.tap(gKey);
  EXPECT_TRUE(waitFor([&] { return target.lineText().ends_with("g"); })) << target.lineText();
}

TEST_F(VetchKeyDesktopTest, KeyCombinationsAreTypedOnceAndNotTakenForShortcuts) {
  ASSERT_TRUE(target.command("set abc"));
  // H types H itself: ours, so it passes the interceptor instead of running
  // the shortcut again.
  driver.press(capsKey);
  driver.tap(hKey);
  driver.release(capsKey);
  ASSERT_TRUE(target.waitForLineText("abch"));
  // K types Control-K, which deletes to the end of the field.
  driver.tap(113);  // left arrow
  driver.tap(113);
  ASSERT_TRUE(waitFor([&] { return target.keyPresses().size() >= 2; }));
  driver.press(capsKey);
  driver.tap(kKey);
  driver.release(capsKey);
  EXPECT_TRUE(target.waitForLineText("ab"));
}

TEST_F(VetchKeyDesktopTest, KeysWithAModifierAndKeysWithoutShortcutUnderTheVetchKey) {
  driver.press(capsKey);
  // No shortcut: swallowed.
  driver.tap(gKey);
  // With Shift: passed to the application as typed.
  driver.press(leftShiftKey);
  driver.tap(dKey);
  driver.release(leftShiftKey);
  driver.release(capsKey);
  ASSERT_TRUE(target.waitForLineText("D"));
  driver.tap(gKey);
  EXPECT_TRUE(target.waitForLineText("Dg"));
}

TEST_F(VetchKeyDesktopTest, AModifierThePersonHoldsIsLiftedForOurPasteAndPutBack) {
  // With Shift held our paste would be Control-Shift-V, which pastes
  // nothing here.
  driver.press(leftShiftKey);
  host.keystrokes().insertText("lower case");
  EXPECT_TRUE(target.waitForLineText("lower case")) << target.lineText();
  // Shift is held again: typing gives capitals.
  driver.tap(gKey);
  EXPECT_TRUE(target.waitForLineText("lower caseG")) << target.lineText();
  driver.release(leftShiftKey);
}

TEST_F(VetchKeyDesktopTest, AKeyThePersonStillHoldsIsTypedForOurPasteAnyway) {
  // V is still down when we type Control-V (the second clipboard's paste
  // runs on Caps+V); the server would drop a press of a key that is down.
  constexpr unsigned vKey = 55;
  driver.press(vKey);
  ASSERT_TRUE(waitFor([&] { return target.lineText().starts_with("v"); })) << target.lineText();
  host.keystrokes().insertText(" pasted");
  // The held key may have repeated meanwhile.
  const std::regex typed("v+ pasted");
  EXPECT_TRUE(waitFor([&] { return std::regex_match(target.lineText(), typed); })) << target.lineText();
  driver.release(vKey);
}

TEST_F(VetchKeyDesktopTest, ADoubleTapTogglesTheMenuPanel) {
  driver.tap(capsKey);
  driver.tap(capsKey);
  EXPECT_TRUE(waitFor([&] { return host.called("toggle menu panel"); }));
  EXPECT_TRUE(target.keyPresses().empty());
}

TEST_F(VetchKeyDesktopTest, AnotherProgramHoldingTheKeyboardIsReportedAndItsKeysAreNoShortcuts) {
  DiagnosticCapture diagnostics;
  ASSERT_TRUE(driver.grabKeyboard());
  driver.press(capsKey);
  driver.tap(dKey);
  driver.release(capsKey);
  EXPECT_TRUE(waitFor([&] {
    return diagnostics.contains("The Vetch key could not take the keyboard: another program holds it");
  }));
  driver.ungrabKeyboard();
  settle();
  EXPECT_EQ(target.lineText(), "");
  // Free again: the Vetch key works.
  driver.press(capsKey);
  driver.tap(dKey);
  driver.release(capsKey);
  EXPECT_TRUE(waitFor([&] { return datesIn(target.lineText()) == 1; }));
}

TEST_F(VetchKeyDesktopTest, ASecondGrabberOfTheVetchKeyIsRefusedAndSaysSo) {
  DiagnosticCapture diagnostics;
  auto other = X11Connection::open();
  ASSERT_TRUE(other);
  SystemClock clock;
  X11Keyboard keyboard(**other, clock);
  X11EventTap tap(&keyboard);
  EXPECT_EQ(tap.createSessionKeyTap([](const KeyEvent&) { return TapDecision::swallow; }), nullptr);
  EXPECT_TRUE(diagnostics.contains("Caps Lock cannot be the Vetch key: another program has taken the key"));
  // The first one still works.
  driver.press(capsKey);
  driver.tap(dKey);
  driver.release(capsKey);
  EXPECT_TRUE(waitFor([&] { return datesIn(target.lineText()) == 1; }));
}

}  // namespace
}  // namespace wf::test
