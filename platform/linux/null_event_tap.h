#pragma once
// The keyboard until a desktop backend can intercept keys: no tap can be
// made and no key is known to be down. The key interceptor then never
// starts, and the application reports the missing permission.
#include "platform/event_tap.h"

namespace wf {

class NullEventTap final : public EventTap {
 public:
  bool canInterceptKeys() const override { return false; }
  std::unique_ptr<Tap> createSessionKeyTap(Callback) override { return nullptr; }
  bool isKeyPhysicallyDown(std::uint16_t) const override { return false; }
};

}  // namespace wf
