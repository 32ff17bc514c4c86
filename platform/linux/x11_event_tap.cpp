#include "platform/linux/x11_event_tap.h"

namespace wf {
namespace {

class X11Tap : public EventTap::Tap {
 public:
  X11Tap(X11Keyboard& keyboard, std::shared_ptr<int> token) : keyboard_(keyboard), token_(std::move(token)) {}
  ~X11Tap() override {
    // A newer tap replaced this one: it owns the keyboard's callback now.
    if (token_.use_count() > 1) keyboard_.setTapCallback(nullptr);
  }
  void setEnabled(bool enabled) override {
    if (token_.use_count() > 1) keyboard_.setTapEnabled(enabled);
  }
  bool isEnabled() const override { return token_.use_count() > 1 && keyboard_.isTapEnabled(); }

 private:
  X11Keyboard& keyboard_;
  std::shared_ptr<int> token_;
};

}  // namespace

bool X11EventTap::canInterceptKeys() const {
  if (!keyboard_) return false;
  const auto support = keyboard_->support();
  return support.xtest && support.xkb && support.xinput22;
}

std::unique_ptr<EventTap::Tap> X11EventTap::createSessionKeyTap(Callback callback) {
  if (!keyboard_) return nullptr;
  // Caps Lock was remapped just before: grab the key it sends now.
  keyboard_->catchUp();
  current_ = std::make_shared<int>(0);
  keyboard_->setTapCallback(std::move(callback));
  keyboard_->setTapEnabled(true);
  if (keyboard_->isVetchKeyMapped() && !keyboard_->holdsVetchKey()) {
    // Another program holds the key (reported by the keyboard).
    keyboard_->setTapCallback(nullptr);
    current_.reset();
    return nullptr;
  }
  return std::make_unique<X11Tap>(*keyboard_, current_);
}

X11EventTap::~X11EventTap() {
  if (keyboard_ && current_) keyboard_->setTapCallback(nullptr);
}

bool X11EventTap::isKeyPhysicallyDown(std::uint16_t keyCode) const {
  return keyboard_ && keyboard_->isMacKeyDown(keyCode);
}

}  // namespace wf
