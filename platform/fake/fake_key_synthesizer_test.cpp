#include "platform/fake/fake_key_synthesizer.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_event_tap.h"

namespace wf {
namespace {

constexpr std::uint16_t keyC = 8;

TEST(FakeKeySynthesizer, EventsStartWithTheirSourcesModifiersAndCarryOurMarker) {
  FakeKeySynthesizer keys;
  keys.setSourceFlags(KeyEventSourceState::hidSystem, ModifierFlag::shift);
  keys.setSourceFlags(KeyEventSourceState::combinedSession, ModifierFlag::option);
  auto hid = keys.makeKeyEvent(KeyEventSourceState::hidSystem, keyC, true);
  auto session = keys.makeKeyEvent(KeyEventSourceState::combinedSession, keyC, false);
  ASSERT_TRUE(hid && session);
  EXPECT_EQ(hid->flags, ModifierFlag::shift);
  EXPECT_TRUE(hid->keyDown);
  EXPECT_EQ(session->flags, ModifierFlag::option);
  EXPECT_FALSE(session->keyDown);
  EXPECT_EQ(hid->marker, syntheticKeyEventMarker);
}

TEST(FakeKeySynthesizer, KeyDownAndKeyUpCreationFailIndependently) {
  FakeKeySynthesizer keys;
  keys.setKeyDownCreationFails(true);
  EXPECT_EQ(keys.makeKeyEvent(KeyEventSourceState::hidSystem, keyC, true), std::nullopt);
  EXPECT_NE(keys.makeKeyEvent(KeyEventSourceState::hidSystem, keyC, false), std::nullopt);
  keys.setKeyDownCreationFails(false);
  keys.setKeyUpCreationFails(true);
  EXPECT_NE(keys.makeKeyEvent(KeyEventSourceState::hidSystem, keyC, true), std::nullopt);
  EXPECT_EQ(keys.makeKeyEvent(KeyEventSourceState::hidSystem, keyC, false), std::nullopt);
}

TEST(FakeKeySynthesizer, OnlyHidPostsPassOurTapAndOnlyWhatItLetsThroughReachesApplications) {
  FakeEventTap system;
  FakeKeySynthesizer keys;
  keys.routeHidPostsThrough(&system);
  keys.setNow(5.0);
  std::vector<KeyEvent> tapSaw;
  auto tap = system.createSessionKeyTap([&](const KeyEvent& event) {
    tapSaw.push_back(event);
    return event.flags == 0 ? TapDecision::swallow : TapDecision::pass;
  });
  std::vector<SyntheticKeyEvent> applicationsGot;
  keys.setApplicationReaction([&](const SyntheticKeyEvent& event) { applicationsGot.push_back(event); });

  auto event = [&](std::uint64_t flags) {
    auto e = keys.makeKeyEvent(KeyEventSourceState::combinedSession, keyC, true);
    e->flags = flags;
    return *e;
  };
  keys.post(event(ModifierFlag::command), KeyPostLocation::annotatedSession);
  keys.post(event(ModifierFlag::command), KeyPostLocation::hid);
  keys.post(event(0), KeyPostLocation::hid);

  EXPECT_EQ(keys.posted().size(), 3u);
  EXPECT_EQ(keys.posted()[0].location, KeyPostLocation::annotatedSession);
  ASSERT_EQ(tapSaw.size(), 2u);
  EXPECT_EQ(tapSaw[0], (KeyEvent{KeyEventType::keyDown, keyC, false, ModifierFlag::command, 5.0,
                                 syntheticKeyEventMarker}));
  EXPECT_EQ(applicationsGot.size(), 2u);  // the bare key was swallowed
}

}  // namespace
}  // namespace wf
