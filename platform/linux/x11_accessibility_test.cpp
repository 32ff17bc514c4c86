/*
 * Runs the check with a null keyboard through a table of cases, comparing the reason given and the
 * diagnostic lines printed.
 */
#include "platform/linux/x11_accessibility.h"

#include <gtest/gtest.h>

#include "platform/base/diagnostics.h"

namespace wf {
namespace {

TEST(X11Accessibility, WithoutAnX11DisplayTheRowSaysAnX11SessionIsNeededAndTheLineComesOnce) {
  struct Case {
    const char* name;
    std::string noDisplay;
    bool wayland;
    std::string reason;
  };
  // The first case passes a connection error too, which must not appear: the Wayland wording takes
  // precedence over it.
  const Case cases[] = {
      {"Wayland without X11", "DISPLAY is not set", true,
       "The Vetch key needs an X11 session: this Wayland session has no X11 display"},
      {"no display at all", "DISPLAY is not set", false, "The Vetch key needs an X11 session: DISPLAY is not set"},
      {"a display that does not answer", "the X11 display :7 cannot be opened", false,
       "The Vetch key needs an X11 session: the X11 display :7 cannot be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DiagnosticCapture diagnostics;
    // Made anew for each case, so no line counts as already told.
    X11Accessibility accessibility(nullptr, c.noDisplay, c.wayland);
    EXPECT_FALSE(accessibility.isProcessTrusted());
    EXPECT_EQ(accessibility.untrustedReason(), c.reason);
    // The start-up wait asks again and again: one line, no prompt loop.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(accessibility.isProcessTrustedPrompting());
    // Comparing the whole list catches a repeated line as well as a missing one.
    EXPECT_EQ(diagnostics.lines(), std::vector<std::string>{"[Wrenfold] " + c.reason});
  }
}

}  // namespace
}  // namespace wf
