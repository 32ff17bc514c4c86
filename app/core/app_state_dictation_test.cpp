/*
 * Builds the application controller on the harness's fakes and checks how dictation is wired into
 * it: the stored switch, the single shared controller, the built-in shortcut row and the dictate
 * key. Stored settings and the support flag go into the harness before build(), and expectations
 * are read from the controller and the fakes afterwards. Key presses go through pressDictateKey,
 * which also runs the queued work, so their effects can be checked at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/core/app_state_test_support.h"
#include "app/core/app_window.h"

namespace wf {
namespace {

using test::AppStateHarness;
using test::RecordingOpener;

constexpr std::uint16_t spaceKey = 49;

// The dictate key goes down, as the key interceptor drives it.
void pressDictateKey(AppStateHarness& h, AppState& state) {
  DictationController& controller = state.dictation();
  PushToTalk value = controller.pushToTalk();
  // press() changes only the local copy. Without the write-back on the next line the controller
  // would never learn that the key is held.
  controller.handle(value.press(spaceKey));
  controller.setPushToTalk(value);
  h.scheduler.runUntilIdle();
}

bool hasDictateRow(const std::vector<Shortcut>& shortcuts) {
  return std::any_of(shortcuts.begin(), shortcuts.end(),
                     [](const Shortcut& row) { return row.action == ShortcutAction::dictate(); });
}

TEST(AppStateDictation, TheSwitchStartsFromTheStoredValue) {
  struct Case {
    const char* name;
    std::optional<bool> stored;
    bool enabled;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, false},
      {"stored on", true, true},
      {"stored off", false, false},
  };
  // A missing value and a stored false both leave dictation off, so it has to be switched on
  // explicitly.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppStateHarness h;
    if (c.stored) h.defaults.setBoolean("dictationEnabled", *c.stored);
    AppState& state = h.build();
    EXPECT_EQ(state.dictation().isEnabled(), c.enabled);
  }
}

TEST(AppStateDictation, StartAndTheKeysShareOneController) {
  AppStateHarness h;
  AppState& state = h.build();
  DictationController& first = state.dictation();
  state.start();
  // Addresses are compared because a second controller would keep its own push-to-talk state,
  // apart from the one the keys drive.
  EXPECT_EQ(&state.dictation(), &first);
  auto actions = state.keyActions().lock();
  ASSERT_TRUE(actions);
  EXPECT_EQ(&actions->dictation(), &first);
}

TEST(AppStateDictation, TheDictateRowIsBuiltInWhereThisComputerCanDictate) {
  for (bool supported : {true, false}) {
    SCOPED_TRACE(supported ? "supported" : "not supported");
    AppStateHarness h;
    h.dictationSupported = supported;
    AppState& state = h.build();
    EXPECT_EQ(state.dictation().isSupported(), supported);
    EXPECT_EQ(hasDictateRow(*state.shortcuts), supported);
  }
}

TEST(AppStateDictation, TheDictateKeyWhileSwitchedOffOpensTheDictationSettings) {
  AppStateHarness h;
  h.dictationSupported = true;
  AppState& state = h.build();

  // No window can be opened yet: the section is chosen and the application
  // comes forward, and that is all.
  pressDictateKey(h, state);
  EXPECT_EQ(*state.settingsTab, SettingsTab::dictation);
  EXPECT_EQ(h.activation.activationCount(), 1);

  // Once windows can be opened, the settings window opens too.
  RecordingOpener opener;
  state.setOpenWindowAction(&opener);
  // Moved to another tab first, so that the later check proves the second press chose the section
  // again.
  state.settingsTab.set(SettingsTab::general);
  // The first press left the key held. Releasing it lets the next one count as a new press.
  state.dictation().keyReleased(spaceKey);
  pressDictateKey(h, state);
  EXPECT_EQ(*state.settingsTab, SettingsTab::dictation);
  EXPECT_EQ(opener.opened, std::vector<std::string>{std::string(AppWindow::settings)});
  EXPECT_EQ(h.activation.activationCount(), 2);
  // A press while switched off leads to the settings alone, with no microphone alert and no
  // message beside Caret.
  EXPECT_EQ(h.microphoneDeniedAlerts, 0);
  EXPECT_TRUE(h.feedback->shown.empty());
}

}  // namespace
}  // namespace wf
