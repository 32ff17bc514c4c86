#include "platform/fake/fake_event_tap.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

constexpr std::uint16_t keyF18 = 79;
constexpr std::uint16_t keyS = 1;

TEST(FakeEventTap, TheCallbackSeesEachEventAndDecidesWhetherApplicationsGetIt) {
  FakeEventTap system;
  std::vector<KeyEvent> seen;
  auto tap = system.createSessionKeyTap([&](const KeyEvent& event) {
    seen.push_back(event);
    return event.keyCode == keyF18 ? TapDecision::swallow : TapDecision::pass;
  });
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(tap->isEnabled());

  EXPECT_EQ(system.keyDown(keyF18, 1.0), TapDecision::swallow);
  EXPECT_EQ(system.keyDown(keyS, 1.1, ModifierFlag::shift, true), TapDecision::pass);
  EXPECT_EQ(system.flagsChanged(56, 1.2, ModifierFlag::shift), TapDecision::pass);
  EXPECT_EQ(system.keyUp(keyF18, 1.3), TapDecision::swallow);

  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], (KeyEvent{KeyEventType::keyDown, keyS, true, ModifierFlag::shift, 1.1, 0}));
  EXPECT_EQ(seen[2].type, KeyEventType::flagsChanged);
  EXPECT_EQ(seen[3].timestamp, 1.3);
  ASSERT_EQ(system.eventsReachingApplications().size(), 2u);
  EXPECT_EQ(system.eventsReachingApplications()[0].keyCode, keyS);
}

TEST(FakeEventTap, RefusedCreationGivesNoTapAndEventsPassUntouched) {
  FakeEventTap system;
  system.setTapCreationFails(true);
  int calls = 0;
  EXPECT_EQ(system.createSessionKeyTap([&](const KeyEvent&) {
    ++calls;
    return TapDecision::swallow;
  }),
            nullptr);
  EXPECT_FALSE(system.hasTap());
  EXPECT_EQ(system.tapsCreated(), 0);
  EXPECT_EQ(system.keyDown(keyS, 0), TapDecision::pass);
  EXPECT_EQ(calls, 0);

  system.setTapCreationFails(false);
  EXPECT_NE(system.createSessionKeyTap([](const KeyEvent&) { return TapDecision::pass; }), nullptr);
}

TEST(FakeEventTap, DisablingSendsTheReasonAndOnlyReEnablingBringsEventsBack) {
  for (auto reason : {KeyEventType::tapDisabledByTimeout, KeyEventType::tapDisabledByUserInput}) {
    SCOPED_TRACE(static_cast<std::uint32_t>(reason));
    FakeEventTap system;
    std::vector<KeyEventType> seen;
    bool reEnable = false;
    std::unique_ptr<EventTap::Tap> tap;
    tap = system.createSessionKeyTap([&](const KeyEvent& event) {
      seen.push_back(event.type);
      if (event.type == reason && reEnable) tap->setEnabled(true);
      return TapDecision::swallow;
    });

    system.disableTaps(reason);
    EXPECT_FALSE(system.isTapEnabled());
    EXPECT_EQ(system.keyDown(keyS, 0), TapDecision::pass);  // a disabled tap is skipped

    reEnable = true;
    system.disableTaps(reason);
    EXPECT_TRUE(system.isTapEnabled());
    EXPECT_EQ(system.keyDown(keyS, 0), TapDecision::swallow);
    EXPECT_EQ(seen, (std::vector<KeyEventType>{reason, reason, KeyEventType::keyDown}));
  }
}

TEST(FakeEventTap, ACallbackMayRemoveItsOwnTap) {
  FakeEventTap system;
  std::unique_ptr<EventTap::Tap> tap;
  int calls = 0;
  tap = system.createSessionKeyTap([&](const KeyEvent&) {
    ++calls;
    tap.reset();
    return TapDecision::swallow;
  });
  EXPECT_EQ(system.keyDown(keyS, 0), TapDecision::swallow);
  EXPECT_FALSE(system.hasTap());
  EXPECT_EQ(system.keyDown(keyS, 0), TapDecision::pass);
  EXPECT_EQ(calls, 1);
}

TEST(FakeEventTap, TheNewestTapDecidesFirst) {
  FakeEventTap system;
  std::vector<int> order;
  auto older = system.createSessionKeyTap([&](const KeyEvent&) {
    order.push_back(1);
    return TapDecision::pass;
  });
  auto newer = system.createSessionKeyTap([&](const KeyEvent&) {
    order.push_back(2);
    return TapDecision::swallow;
  });
  EXPECT_EQ(system.keyDown(keyS, 0), TapDecision::swallow);
  newer.reset();
  EXPECT_EQ(system.keyDown(keyS, 0), TapDecision::pass);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(FakeEventTap, HardwareStateFollowsTypedKeysButNotOurOwnOrAMissedRelease) {
  FakeEventTap system;
  auto tap = system.createSessionKeyTap([](const KeyEvent&) { return TapDecision::swallow; });
  system.keyDown(keyF18, 0);
  EXPECT_TRUE(system.isKeyPhysicallyDown(keyF18));
  system.keyUp(keyF18, 0.1);
  EXPECT_FALSE(system.isKeyPhysicallyDown(keyF18));

  system.deliver({KeyEventType::keyDown, keyS, false, 0, 0.2, syntheticKeyEventMarker});
  EXPECT_FALSE(system.isKeyPhysicallyDown(keyS));

  system.keyDown(keyF18, 0.3);
  system.setKeyPhysicallyDown(keyF18, false);  // its release never reached the tap
  EXPECT_FALSE(system.isKeyPhysicallyDown(keyF18));
}

}  // namespace
}  // namespace wf
