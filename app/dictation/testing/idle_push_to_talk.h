#pragma once
// Push-to-talk that never dictates, for tests and benchmarks of the Vetch
// key that are not about dictation: it keeps the setting and ignores the
// rest.
#include <cstdint>

#include "app/dictation/push_to_talk_controller.h"

namespace wf {

class IdlePushToTalk final : public PushToTalkController {
 public:
  PushToTalk pushToTalk() const override { return value_; }
  void setPushToTalk(PushToTalk value) override { value_ = value; }
  void handle(PushToTalkAction) override {}
  void endHold() override {}
  void vetchKeyReleased() override {}
  void keyReleased(std::uint16_t) override {}

 private:
  PushToTalk value_;
};

}  // namespace wf
