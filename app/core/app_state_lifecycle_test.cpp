/*
 * Runs the controller's launch, on/off switch, window opening and quitting against fakes, with
 * time moved by hand through the harness's scheduler. A test prepares permission, stored settings
 * and the front application first, then calls build() and usually start(). Queued steps run only
 * when the scheduler is advanced or run until idle, which lets a test look at the state both
 * before and after them. Stored defaults belong to the harness, so resetting h.state and building
 * again stands for a later launch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/app_state_test_support.h"
#include "app/core/app_window.h"
#include "platform/base/diagnostics.h"

namespace wf {
namespace {

using test::AppStateHarness;
using test::RecordingOpener;

// Counts one kind of call in the fake's log, so applying and restoring the Caps Lock remap can be
// checked separately.
int remapCalls(const FakeCapsLockRemap& remap, FakeCapsLockRemap::Call kind) {
  int count = 0;
  for (FakeCapsLockRemap::Call call : remap.calls())
    if (call == kind) ++count;
  return count;
}

int remapsApplied(const FakeCapsLockRemap& remap) { return remapCalls(remap, FakeCapsLockRemap::Call::apply); }
int remapsRestored(const FakeCapsLockRemap& remap) { return remapCalls(remap, FakeCapsLockRemap::Call::restore); }

TEST(AppStateStart, ATrustedProcessStartsTheInterceptorAndWaitsForNothing) {
  AppStateHarness h;
  AppState& state = h.build();
  state.start();
  EXPECT_TRUE(*state.hasAccessibility);
  ASSERT_NE(state.keyInterceptor(), nullptr);
  EXPECT_TRUE(state.keyInterceptor()->isRunning());
  EXPECT_TRUE(h.eventTap.hasTap());
  EXPECT_EQ(remapsApplied(h.capsLockRemap), 1);
  EXPECT_EQ(h.accessibility.promptingChecks(), 0);
  // Long enough for ten re-checks, had the launch wrongly begun to wait for permission.
  h.scheduler.advance(10);
  EXPECT_EQ(h.accessibility.promptingChecks(), 0);
}

TEST(AppStateStart, AnUntrustedProcessAsksOnceAndStartsOnceGranted) {
  AppStateHarness h;
  h.accessibility.setTrusted(false);
  AppState& state = h.build();
  state.start();
  EXPECT_EQ(h.accessibility.promptsShown(), 1);
  EXPECT_FALSE(*state.hasAccessibility);
  EXPECT_EQ(state.keyInterceptor(), nullptr);

  // Granted 3.5 s after launch: the fourth re-check, at 4.0 s, finds it.
  h.scheduler.advance(3.5);
  // Granting permission notifies nobody; only the next timed re-check sees it. Re-checks come each
  // second, so at 3.9 s there is still no interceptor and at 4.0 s there is one.
  h.accessibility.setTrusted(true);
  EXPECT_EQ(state.keyInterceptor(), nullptr);
  h.scheduler.advance(0.4);
  EXPECT_EQ(state.keyInterceptor(), nullptr);
  h.scheduler.advance(0.1);
  EXPECT_TRUE(*state.hasAccessibility);
  ASSERT_NE(state.keyInterceptor(), nullptr);
  EXPECT_TRUE(state.keyInterceptor()->isRunning());
  // The wait is over: no more checks, and it never prompted again.
  const int checks = h.accessibility.checks();
  // A re-check that finds the permission schedules no further one, so the count must stand still.
  h.scheduler.advance(10);
  EXPECT_EQ(h.accessibility.checks(), checks);
  EXPECT_EQ(h.accessibility.promptsShown(), 1);
}

TEST(AppStateStart, SwitchedOffItMakesNoInterceptorUntilSwitchedOn) {
  AppStateHarness h;
  h.defaults.setBoolean("isActive", false);
  AppState& state = h.build();
  state.start();
  // The permission is recorded even while switched off; only the making of the interceptor depends
  // on the switch.
  EXPECT_TRUE(*state.hasAccessibility);
  EXPECT_EQ(state.keyInterceptor(), nullptr);
  EXPECT_EQ(state.caret().state(), CaretState::paused);

  // Permission is already known, so switching on makes and starts the interceptor at once. The new
  // setting is also stored for the next launch.
  state.toggleActive();
  EXPECT_TRUE(*state.isActive);
  EXPECT_EQ(h.defaults.boolean("isActive"), true);
  ASSERT_NE(state.keyInterceptor(), nullptr);
  EXPECT_TRUE(state.keyInterceptor()->isRunning());
}

TEST(AppStateStart, TogglingTwiceStopsAndRestartsTheSameInterceptor) {
  AppStateHarness h;
  AppState& state = h.build();
  state.start();
  KeyInterceptor* interceptor = state.keyInterceptor();
  ASSERT_NE(interceptor, nullptr);

  state.toggleActive();
  EXPECT_FALSE(*state.isActive);
  // Switching off stops the interceptor but keeps the object, so the pointer taken earlier stays
  // valid and the same one runs again later.
  EXPECT_EQ(state.keyInterceptor(), interceptor);
  EXPECT_FALSE(interceptor->isRunning());
  EXPECT_FALSE(h.eventTap.hasTap());
  EXPECT_EQ(remapsRestored(h.capsLockRemap), 1);
  EXPECT_EQ(state.caret().state(), CaretState::paused);

  state.toggleActive();
  EXPECT_EQ(state.keyInterceptor(), interceptor);
  EXPECT_TRUE(interceptor->isRunning());
}

TEST(AppStateStart, SwitchingOffDiscardsARecordingBeforeTheKeysStop) {
  AppStateHarness h;
  AppState& state = h.build();
  state.start();
  // The recording is put in place directly, with key 2 held since time 0, so no microphone or real
  // key press is needed.
  PushToTalk recording;
  recording.heldKey = 2;
  recording.recordingSince = 0.0;
  state.dictation().setPushToTalk(recording);
  state.toggleActive();
  // Both parts must be cleared: a key still marked as held would outlive the stopped interceptor,
  // which can no longer report its release.
  EXPECT_FALSE(state.dictation().pushToTalk().isRecording());
  EXPECT_FALSE(state.dictation().pushToTalk().heldKey);
}

TEST(AppStateStart, TheDictationControllerIsMadeOnceAtStart) {
  AppStateHarness h;
  AppState& state = h.build();
  state.start();
  EXPECT_EQ(&state.dictation(), &state.dictation());
}

TEST(AppStateStart, TheWelcomeWindowOpensAtTheFirstLaunchOnly) {
  AppStateHarness h;
  RecordingOpener opener;
  AppState& state = h.build();
  state.setOpenWindowAction(&opener);
  state.start();
  // The flag is stored during start() itself, before the window opens, so the window is not
  // offered again even if the application quits in between.
  EXPECT_EQ(h.defaults.boolean("welcome.shown.v1"), true);
  EXPECT_TRUE(opener.opened.empty());  // on a later turn
  h.scheduler.runUntilIdle();
  EXPECT_EQ(opener.opened, std::vector<std::string>{"welcome"});
  EXPECT_GE(h.activation.activationCount(), 1);

  // A later launch.
  h.state.reset();
  // The new controller reads the same defaults, where the flag is now true, so start() returns
  // before queueing the welcome step.
  AppState& again = h.build();
  RecordingOpener later;
  again.setOpenWindowAction(&later);
  again.start();
  h.scheduler.runUntilIdle();
  EXPECT_TRUE(later.opened.empty());
}

TEST(AppStateStart, AWelcomeRequestBeforeAnyWindowCanOpenIsDropped) {
  AppStateHarness h;
  AppState& state = h.build();
  state.start();
  h.scheduler.runUntilIdle();
  // The queued step still brings the application forward, although it has no action to open a
  // window with.
  EXPECT_EQ(h.activation.activationCount(), 1);
  EXPECT_EQ(h.defaults.boolean("welcome.shown.v1"), true);
  RecordingOpener opener;
  // Setting the action later does not revive the request. The notebook differs: its request is
  // kept as a flag.
  state.setOpenWindowAction(&opener);
  h.scheduler.runUntilIdle();
  EXPECT_TRUE(opener.opened.empty());
}

TEST(AppStateStart, FollowingGhosttyStartsWithTheApplication) {
  AppStateHarness h;
  h.defaults.setBoolean("terminalScheme.followsGhostty.v1", true);
  // The configuration only names the theme; its colours are in a separate file of that name in the
  // themes folder.
  h.home.write(".config/ghostty/config", "theme = Mine\n");
  h.home.write(".config/ghostty/themes/Mine", "palette = 4=#3355FF\npalette = 5=#AA33CC\n");
  AppState& state = h.build();
  // Building the controller leaves the scheme empty. It is start() that reads the files, because
  // following is switched on.
  EXPECT_FALSE(state.terminalSchemes().scheme.value());
  state.start();
  ASSERT_TRUE(state.terminalSchemes().scheme.value());
  EXPECT_EQ(state.terminalSchemes().scheme.value()->name, "Mine");
}

TEST(AppStateStart, AskingAgainPromptsOpensThePermissionsPageAndWaits) {
  AppStateHarness h;
  h.accessibility.setTrusted(false);
  AppState& state = h.build();
  // start() is not called here, so the one prompt counted below comes from this request alone.
  state.requestAccessibility();
  EXPECT_EQ(h.accessibility.promptsShown(), 1);
  EXPECT_EQ(h.workspace.openedURLs(),
            std::vector<std::string>{
                "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility"});
  h.accessibility.setTrusted(true);
  // One re-check interval is enough: the request began the same wait that an untrusted launch
  // does.
  h.scheduler.advance(1.0);
  EXPECT_TRUE(*state.hasAccessibility);
  EXPECT_NE(state.keyInterceptor(), nullptr);
}

TEST(AppStateLifecycle, TheNotebookOpensThroughTheActionOrWaitsForTheMenu) {
  AppStateHarness h;
  AppState& state = h.build();
  state.openNotebook();
  // Opening is queued for a later turn, so nothing has changed yet.
  EXPECT_FALSE(*state.openNotebookRequested);
  h.scheduler.runUntilIdle();
  // With no action to open windows, the request stays behind as a flag for the menu to pick up.
  EXPECT_TRUE(*state.openNotebookRequested);
  EXPECT_EQ(h.activation.activationCount(), 1);

  RecordingOpener opener;
  state.setOpenWindowAction(&opener);
  state.openNotebook();
  h.scheduler.runUntilIdle();
  EXPECT_EQ(opener.opened, std::vector<std::string>{"notebook"});
  EXPECT_EQ(h.activation.activationCount(), 2);
}

TEST(AppStateLifecycle, ThePreviousApplicationIsTheLastOtherOneInFront) {
  AppStateHarness h;
  const RunningApplication us{h.processIdentifier, "Wrenfold", "com.wrenfold.app"};
  const RunningApplication editor{100, "Editor", "org.example.editor"};
  const RunningApplication browser{200, "Browser", "org.example.browser"};

  h.workspace.setFrontmostApplication(us);
  AppState& state = h.build();
  // Our own process in front at launch does not count as a previous application.
  EXPECT_FALSE(state.previousApp());

  h.workspace.simulateActivation(editor);
  // Our own activation is recognised by its process identifier and skipped, so the editor stays
  // remembered.
  h.workspace.simulateActivation(us);
  EXPECT_EQ(state.previousApp(), editor);
  h.workspace.simulateActivation(browser);
  EXPECT_EQ(state.previousApp(), browser);

  h.state.reset();
  // With another application in front when the controller is built, that one is remembered without
  // any activation being reported.
  h.workspace.setFrontmostApplication(editor);
  EXPECT_EQ(h.build().previousApp(), editor);
}

TEST(AppStateLifecycle, QuittingStopsTheInterceptorAndRestoresCapsLock) {
  AppStateHarness h;
  AppState& state = h.build();
  state.start();
  ASSERT_TRUE(h.eventTap.hasTap());
  state.terminate();
  EXPECT_FALSE(h.eventTap.hasTap());
  EXPECT_EQ(remapsRestored(h.capsLockRemap), 1);
  // Quitting also lets go of the server object, so none is left to reach afterwards.
  EXPECT_EQ(state.mcpServer(), nullptr);
}

TEST(AppStateLifecycle, QuittingWithoutAnInterceptorDoesNothing) {
  AppStateHarness h;
  h.accessibility.setTrusted(false);
  AppState& state = h.build();
  state.start();
  state.terminate();
  // Without permission no interceptor was made and no remap applied, so quitting must not restore
  // one.
  EXPECT_EQ(remapsRestored(h.capsLockRemap), 0);
}

TEST(AppStateLifecycle, DeferredStepsDoNothingOnceTheControllerIsGone) {
  AppStateHarness h;
  h.accessibility.setTrusted(false);
  // Leaves two steps waiting: the permission re-check and the welcome window. The notebook request
  // on the next line adds a third.
  h.build().start();
  h.state->openNotebook();
  h.state.reset();
  h.accessibility.setTrusted(true);
  // Covers the re-check due at 1 s. Both window steps would have activated the application, so a
  // count of zero shows that neither ran.
  h.scheduler.advance(5);
  EXPECT_EQ(h.activation.activationCount(), 0);
}

TEST(AppStateLifecycle, TheKeyInterceptorReachesTheControllerUntilItIsGone) {
  AppStateHarness h;
  AppState& state = h.build();
  auto actions = state.keyActions().lock();
  ASSERT_TRUE(actions);
  actions->setVetchKeyDown(true);
  EXPECT_TRUE(*state.isVetchKeyDown);
  // The very element of the controller's list is returned, not a copy.
  EXPECT_EQ(actions->shortcutForKey((*state.shortcuts)[0].keyCode), &(*state.shortcuts)[0]);
  // This strong reference has to go first; while it was held, the weak one could not expire with
  // the controller.
  actions.reset();
  auto weak = state.keyActions();
  h.state.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace wf
