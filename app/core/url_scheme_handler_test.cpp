/*
 * Drives the handler with a manual scheduler in place of the main queue, so each test decides when
 * a queued route runs. What it did is then read from the recording opener, the activation count
 * and the state.
 */
#include "app/core/url_scheme_handler.h"

#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"

namespace wf {
namespace {

using test::RecordingOpener;

TEST(URLSchemeHandler, EachRouteOpensItsWindowOnALaterTurn) {
  struct Case {
    const char* address;
    std::vector<std::string> opened;
    int activations;
  };
  // Case does not matter, and whatever follows the name is ignored; an address without the two
  // slashes, or with another scheme, names no route.
  const Case cases[] = {
      {"wrenfold://notebook", {"notebook"}, 1},
      {"WRENFOLD://Settings", {"settings"}, 1},
      {"wrenfold://notebook/x?y#z", {"notebook"}, 1},
      {"wrenfold:notebook", {}, 0},
      {"wrenfold://", {}, 0},
      {"wrenfold://other", {}, 0},
      {"https://example.com", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // Built anew for each case, so activations start from zero.
    test::AppStateHarness h;
    AppState& state = h.build();
    RecordingOpener opener;
    state.setOpenWindowAction(&opener);
    URLSchemeHandler handler(state, h.scheduler);
    handler.handleURL(c.address);
    // The route is only queued so far; nothing may open inside handleURL itself.
    EXPECT_TRUE(opener.opened.empty());
    h.scheduler.runUntilIdle();
    EXPECT_EQ(opener.opened, c.opened);
    EXPECT_EQ(h.activation.activationCount(), c.activations);
  }
}

TEST(URLSchemeHandler, SettingsSwitchToGeneralAndComeForwardEvenWithoutAWindow) {
  test::AppStateHarness h;
  AppState& state = h.build();
  // Starts on another section, so that the switch to general shows.
  state.settingsTab.set(SettingsTab::prompts);
  URLSchemeHandler handler(state, h.scheduler);
  handler.handleURL("wrenfold://settings");
  h.scheduler.runUntilIdle();
  EXPECT_EQ(*state.settingsTab, SettingsTab::general);
  EXPECT_EQ(h.activation.activationCount(), 1);
}

TEST(URLSchemeHandler, TheNotebookWaitsForTheMenuWhenNoWindowCanOpenYet) {
  test::AppStateHarness h;
  AppState& state = h.build();
  // No opener is set here, so the request has to be remembered in the state.
  URLSchemeHandler handler(state, h.scheduler);
  handler.handleURL("wrenfold://notebook");
  h.scheduler.runUntilIdle();
  EXPECT_TRUE(*state.openNotebookRequested);
}

}  // namespace
}  // namespace wf
