/*
 * Checks the trust answers against a fake keyboard whose tap creation can be made to fail, with
 * the captured diagnostics showing what was logged. The object under test holds a reference to the
 * fake and asks it on each call, so the fake must outlive it, and switching the fake mid-test
 * changes the answer without a new object.
 */
#include "platform/linux/linux_accessibility.h"

#include <gtest/gtest.h>

#include "platform/base/diagnostics.h"
#include "platform/fake/fake_event_tap.h"

namespace wf {
namespace {

TEST(LinuxAccessibility, UntrustedWhileKeysCannotBeInterceptedAndSaysWhyOnce) {
  DiagnosticCapture capture;
  FakeEventTap keyboard;
  keyboard.setTapCreationFails(true);
  LinuxAccessibility accessibility(keyboard);
  EXPECT_FALSE(accessibility.isProcessTrusted());
  EXPECT_FALSE(accessibility.isProcessTrustedPrompting());
  // Two prompting checks against one expected line: this second call must add nothing.
  EXPECT_FALSE(accessibility.isProcessTrustedPrompting());
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{
                "[Wrenfold] Keyboard access is not available: no keyboard backend can intercept keys in this session"});
}

TEST(LinuxAccessibility, TrustedOnceTheKeyboardCanInterceptKeys) {
  DiagnosticCapture capture;
  FakeEventTap keyboard;
  keyboard.setTapCreationFails(true);
  LinuxAccessibility accessibility(keyboard);
  // Switched after construction, so an answer remembered from the constructor would fail the
  // checks below.
  keyboard.setTapCreationFails(false);
  EXPECT_TRUE(accessibility.isProcessTrusted());
  EXPECT_TRUE(accessibility.isProcessTrustedPrompting());
  EXPECT_TRUE(capture.lines().empty());
}

TEST(LinuxAccessibility, GivesTheReasonItWasGivenOnlyWhileUntrusted) {
  FakeEventTap keyboard;
  keyboard.setTapCreationFails(true);
  const std::string why = "The Vetch key needs an X11 session: this Wayland session has no X11 display";
  LinuxAccessibility accessibility(keyboard, why);
  EXPECT_EQ(accessibility.untrustedReason(), why);
  keyboard.setTapCreationFails(false);
  EXPECT_EQ(accessibility.untrustedReason(), "");
  EXPECT_EQ(LinuxAccessibility(keyboard).untrustedReason(), "");
}

}  // namespace
}  // namespace wf
