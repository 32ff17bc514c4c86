#include "app/dictation/push_to_talk.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace wf {
namespace {

using Action = PushToTalkAction;

constexpr std::uint16_t dictateKey = 3;
constexpr std::uint16_t otherKey = 7;

PushToTalk idle() { return {}; }
PushToTalk held() { return {std::nullopt, dictateKey}; }
PushToTalk recording(double since) { return {since, dictateKey}; }
PushToTalk recordingWithoutKey(double since) { return {since, std::nullopt}; }

struct Case {
  const char* name;
  PushToTalk before;
  std::function<Action(PushToTalk&)> step;
  PushToTalk after;
  Action action;
};

TEST(PushToTalkTest, Transitions) {
  const Case cases[] = {
      {"press when idle holds the key and begins", idle(), [](PushToTalk& p) { return p.press(dictateKey); },
       held(), Action::begin},
      {"press while a key is held does nothing", held(), [](PushToTalk& p) { return p.press(otherKey); }, held(),
       Action::none},
      {"press while recording without a held key does nothing", recordingWithoutKey(1),
       [](PushToTalk& p) { return p.press(dictateKey); }, recordingWithoutKey(1), Action::none},
      {"release of the held key when not recording forgets it", held(),
       [](PushToTalk& p) { return p.release(dictateKey, 5); }, idle(), Action::none},
      {"release of another key changes nothing", recording(1), [](PushToTalk& p) { return p.release(otherKey, 9); },
       recording(1), Action::none},
      {"release just under the minimum hold discards", recording(1),
       [](PushToTalk& p) { return p.release(dictateKey, 1.29); }, idle(), Action::discard},
      {"release at the minimum hold finishes", recording(1), [](PushToTalk& p) { return p.release(dictateKey, 1.3); },
       idle(), Action::finish},
      {"stop while recording keeps the held key", recording(1), [](PushToTalk& p) { return p.stop(4); }, held(),
       Action::finish},
      {"stop under the minimum hold discards", recording(1), [](PushToTalk& p) { return p.stop(1.1); }, held(),
       Action::discard},
      {"stop when not recording does nothing", held(), [](PushToTalk& p) { return p.stop(4); }, held(), Action::none},
      {"cancel while recording discards and keeps the key", recording(1), [](PushToTalk& p) { return p.cancel(); },
       held(), Action::discard},
      {"cancel when not recording does nothing", held(), [](PushToTalk& p) { return p.cancel(); }, held(),
       Action::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PushToTalk value = c.before;
    EXPECT_EQ(c.step(value), c.action);
    EXPECT_EQ(value, c.after);
  }
}

TEST(PushToTalkTest, NewValueHoldsNothing) {
  PushToTalk value;
  EXPECT_FALSE(value.isRecording());
  EXPECT_FALSE(value.heldKey);
  EXPECT_TRUE(recording(0).isRecording());
}

}  // namespace
}  // namespace wf
