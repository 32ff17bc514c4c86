/*
 * Checks when a handed-back action runs and when it is dropped, against a fake workspace and a
 * scheduler whose time the tests move by hand. The usual course is to start a run() with a named
 * action, simulate activations, advance the time and then read the names in `ran`. Steps of 0.01 s
 * around a delay pin down the moment itself and not just the order.
 */
#include "app/core/focus_handback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

const RunningApplication targetEditor{101, "Editor", "org.example.editor"};
const RunningApplication browser{202, "Browser", "org.example.browser"};
using test::ourselves;

struct HandbackFixture {
  ManualScheduler scheduler;
  FakeWorkspace workspace;
  // Optional, so that a test can destroy the helper while the scheduler and the workspace live on.
  // It is declared after them because it holds references to both and must go first.
  std::optional<FocusHandback> handback{std::in_place, FocusHandback::Services{workspace, scheduler}};
  std::vector<std::string> ran;

  std::function<void()> action(std::string name) {
    return [this, name] { ran.push_back(name); };
  }
};

// The target is in front, so no activation is requested and only the settle delay applies: nothing
// has run at 0.14 s, and the action has at 0.15 s.
TEST(FocusHandback, AnApplicationAlreadyInFrontGetsTheActionAfterItSettles) {
  HandbackFixture f;
  f.workspace.setFrontmostApplication(targetEditor);
  f.handback->run(targetEditor, f.action("paste"));
  f.scheduler.advance(FocusHandback::settleDelay - 0.01);
  EXPECT_TRUE(f.ran.empty());
  f.scheduler.advance(0.01);
  EXPECT_EQ(f.ran, std::vector<std::string>{"paste"});
  EXPECT_TRUE(f.workspace.activationRequests().empty());
  EXPECT_FALSE(f.handback->isWaiting());
}

TEST(FocusHandback, TheActionWaitsForTheApplicationToComeForward) {
  HandbackFixture f;
  f.workspace.setRunning(targetEditor, true);
  f.workspace.setFrontmostApplication(ourselves);
  f.handback->run(targetEditor, f.action("paste"));
  EXPECT_EQ(f.workspace.activationRequests(), std::vector<RunningApplication>{targetEditor});
  EXPECT_TRUE(f.handback->isWaiting());

  f.scheduler.advance(0.4);
  // Another application coming forward is not the one we wait for.
  f.workspace.simulateActivation(browser);
  // This makes 0.6 s since run(), under the 1.0 s limit, so the action is still waiting when its
  // application comes forward.
  f.scheduler.advance(0.2);
  EXPECT_TRUE(f.ran.empty());
  f.workspace.simulateActivation(targetEditor);
  EXPECT_FALSE(f.handback->isWaiting());
  f.scheduler.advance(FocusHandback::settleDelay - 0.01);
  EXPECT_TRUE(f.ran.empty());
  f.scheduler.advance(0.01);
  EXPECT_EQ(f.ran, std::vector<std::string>{"paste"});
  // Only one notice is awaited: the next activation runs nothing more.
  f.workspace.simulateActivation(targetEditor);
  f.scheduler.advance(1.0);
  EXPECT_EQ(f.ran.size(), 1u);
  EXPECT_FALSE(f.workspace.hasActivationObservers());
}

TEST(FocusHandback, WaitingGivesUpAfterOneSecond) {
  HandbackFixture f;
  f.workspace.setRunning(targetEditor, true);
  f.handback->run(targetEditor, f.action("paste"));
  f.scheduler.advance(FocusHandback::activationTimeout - 0.01);
  EXPECT_TRUE(f.handback->isWaiting());
  f.scheduler.advance(0.01);
  EXPECT_FALSE(f.handback->isWaiting());
  EXPECT_FALSE(f.workspace.hasActivationObservers());
  // This activation comes too late: the subscription went with the timeout, so nothing is left to
  // queue the action.
  f.workspace.simulateActivation(targetEditor);
  f.scheduler.advance(1.0);
  EXPECT_TRUE(f.ran.empty());
}

TEST(FocusHandback, ANewActionDropsTheOneStillWaiting) {
  HandbackFixture f;
  f.workspace.setRunning(targetEditor, true);
  f.handback->run(targetEditor, f.action("first"));
  // The first run() would give up at 1.0 s and the second, started at 0.5 s, at 1.5 s. The check
  // at 1.1 s falls between the two.
  f.scheduler.advance(0.5);
  f.handback->run(targetEditor, f.action("second"));
  // The first request's give-up time passes without dropping the second.
  f.scheduler.advance(0.6);
  EXPECT_TRUE(f.handback->isWaiting());
  f.workspace.simulateActivation(targetEditor);
  f.scheduler.advance(1.0);
  EXPECT_EQ(f.ran, std::vector<std::string>{"second"});
}

TEST(FocusHandback, NoTargetOrATerminatedOneDropsTheAction) {
  struct Case {
    const char* name;
    std::optional<RunningApplication> target;
  };
  // The fixture never marks targetEditor as running, which is what makes it terminated here.
  const Case cases[] = {{"no target", std::nullopt}, {"terminated", targetEditor}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HandbackFixture f;
    f.handback->run(c.target, f.action("paste"));
    f.scheduler.advance(2.0);
    EXPECT_TRUE(f.ran.empty());
    EXPECT_TRUE(f.workspace.activationRequests().empty());
    EXPECT_FALSE(f.handback->isWaiting());
  }
}

// Before the activation the action lives in the helper's subscription and goes with it; afterwards
// it is in the main queue, which neither cancel() nor the destructor touches. That is why only the
// last case expects "paste".
TEST(FocusHandback, CancellingOrGoingAwayDropsTheWaitingActionButNotOneAlreadyDue) {
  struct Case {
    const char* name;
    std::function<void(HandbackFixture&)> meanwhile;
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {"cancelled", [](HandbackFixture& f) { f.handback->cancel(); }, {}},
      {"gone while waiting", [](HandbackFixture& f) { f.handback.reset(); }, {}},
      {"gone after the activation",
       [](HandbackFixture& f) {
         f.workspace.simulateActivation(targetEditor);
         f.handback.reset();
       },
       {"paste"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HandbackFixture f;
    f.workspace.setRunning(targetEditor, true);
    f.handback->run(targetEditor, f.action("paste"));
    c.meanwhile(f);
    if (!f.handback) {
      EXPECT_FALSE(f.workspace.hasActivationObservers());
    }
    // Coming after the interruption, this activation shows whether a dropped action could still be
    // set off; 2.0 s outlasts the timeout and the settle delay together.
    f.workspace.simulateActivation(targetEditor);
    f.scheduler.advance(2.0);
    EXPECT_EQ(f.ran, c.ran);
  }
}

TEST(FocusHandback, AnEmptyActionOnlyGivesTheFocusBack) {
  HandbackFixture f;
  f.workspace.setRunning(targetEditor, true);
  // Calling an empty std::function would throw, so an empty action must not reach the queue. The
  // final count of zero also shows that no timer is left behind.
  f.handback->run(targetEditor, {});
  EXPECT_EQ(f.workspace.activationRequests(), std::vector<RunningApplication>{targetEditor});
  f.workspace.simulateActivation(targetEditor);
  EXPECT_NO_THROW(f.scheduler.advance(1.0));
  EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace wf
