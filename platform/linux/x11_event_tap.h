#pragma once
// The session key tap on X11 (see X11Keyboard and X11TapMachine for how a
// tap is built from grabs and raw events). One tap at a time: creating a
// second replaces the first. Without an X11 connection, or while another
// program holds the Vetch key, no tap can be made.
//
// Main thread only.
#include "platform/event_tap.h"
#include "platform/linux/x11_keyboard.h"

namespace wf {

class X11EventTap : public EventTap {
 public:
  // `keyboard` may be null (no X11 display).
  explicit X11EventTap(X11Keyboard* keyboard) : keyboard_(keyboard) {}
  ~X11EventTap() override;

  // With a display whose server has what the tap is built from (XTest,
  // XKB, XInput 2.2).
  bool canInterceptKeys() const override;
  std::unique_ptr<Tap> createSessionKeyTap(Callback callback) override;
  bool isKeyPhysicallyDown(std::uint16_t keyCode) const override;

 private:
  X11Keyboard* keyboard_;
  std::shared_ptr<int> current_;  // the live tap's token
};

}  // namespace wf
