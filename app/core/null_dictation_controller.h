#pragma once
// The dictation controller until dictation is built: it keeps the
// push-to-talk value the keys drive, so holds and cancels stay consistent,
// and records nothing. A recording it would start is reported as not
// available.
#include "app/dictation/push_to_talk_controller.h"

namespace wf {

class NullDictationController final : public PushToTalkController {
 public:
  PushToTalk pushToTalk() const override { return value_; }
  void setPushToTalk(PushToTalk value) override { value_ = value; }
  void handle(PushToTalkAction action) override;
  void endHold() override { value_.heldKey.reset(); }
  void vetchKeyReleased() override {}
  void keyReleased(std::uint16_t keyCode) override {
    if (value_.heldKey == keyCode) value_.heldKey.reset();
  }

 private:
  PushToTalk value_;
};

}  // namespace wf
