#include "platform/fake/fake_event_tap.h"

#include <algorithm>

namespace wf {

struct FakeEventTap::TapState {
  Callback callback;
  bool enabled = true;
  bool removed = false;
};

namespace {

class FakeTap : public EventTap::Tap {
 public:
  explicit FakeTap(std::shared_ptr<FakeEventTap::TapState> state) : state_(std::move(state)) {}
  ~FakeTap() override { state_->removed = true; }
  void setEnabled(bool enabled) override { state_->enabled = enabled; }
  bool isEnabled() const override { return state_->enabled; }

 private:
  // Held here only: the list in FakeEventTap keeps weak references, so a
  // removed tap disappears from it.
  std::shared_ptr<FakeEventTap::TapState> state_;
};

}  // namespace

FakeEventTap::FakeEventTap() : taps_(std::make_shared<std::vector<std::weak_ptr<TapState>>>()) {}
FakeEventTap::~FakeEventTap() = default;

std::unique_ptr<EventTap::Tap> FakeEventTap::createSessionKeyTap(Callback callback) {
  if (creationFails_) return nullptr;
  ++tapsCreated_;
  auto state = std::make_shared<TapState>();
  state->callback = std::move(callback);
  // Inserted at the head: the newest tap sees events first.
  taps_->insert(taps_->begin(), state);
  return std::make_unique<FakeTap>(std::move(state));
}

std::vector<std::shared_ptr<FakeEventTap::TapState>> FakeEventTap::liveTaps() const {
  std::erase_if(*taps_, [](const std::weak_ptr<TapState>& weak) {
    auto state = weak.lock();
    return !state || state->removed;
  });
  std::vector<std::shared_ptr<TapState>> result;
  for (const auto& weak : *taps_)
    if (auto state = weak.lock()) result.push_back(std::move(state));
  return result;
}

bool FakeEventTap::isKeyPhysicallyDown(std::uint16_t keyCode) const { return physicallyDown_.contains(keyCode); }

void FakeEventTap::setKeyPhysicallyDown(std::uint16_t keyCode, bool down) {
  if (down)
    physicallyDown_.insert(keyCode);
  else
    physicallyDown_.erase(keyCode);
}

TapDecision FakeEventTap::deliver(const KeyEvent& event) {
  if (event.marker != syntheticKeyEventMarker) {
    if (event.type == KeyEventType::keyDown) setKeyPhysicallyDown(event.keyCode, true);
    if (event.type == KeyEventType::keyUp) setKeyPhysicallyDown(event.keyCode, false);
  }
  // A snapshot holding each tap alive, so a callback may remove its own tap
  // (or install another) while we walk the list.
  for (const auto& tap : liveTaps()) {
    if (tap->removed || !tap->enabled) continue;
    if (tap->callback(event) == TapDecision::swallow) return TapDecision::swallow;
  }
  reached_.push_back(event);
  return TapDecision::pass;
}

TapDecision FakeEventTap::keyDown(std::uint16_t keyCode, double timestamp, std::uint64_t flags, bool isAutoRepeat) {
  return deliver({KeyEventType::keyDown, keyCode, isAutoRepeat, flags, timestamp, 0});
}

TapDecision FakeEventTap::keyUp(std::uint16_t keyCode, double timestamp, std::uint64_t flags) {
  return deliver({KeyEventType::keyUp, keyCode, false, flags, timestamp, 0});
}

TapDecision FakeEventTap::flagsChanged(std::uint16_t keyCode, double timestamp, std::uint64_t flags) {
  return deliver({KeyEventType::flagsChanged, keyCode, false, flags, timestamp, 0});
}

void FakeEventTap::disableTaps(KeyEventType reason, double timestamp) {
  for (const auto& tap : liveTaps()) {
    if (tap->removed) continue;
    tap->enabled = false;
    tap->callback(KeyEvent{reason, 0, false, 0, timestamp, 0});
  }
}

bool FakeEventTap::hasTap() const { return !liveTaps().empty(); }

bool FakeEventTap::isTapEnabled() const {
  auto taps = liveTaps();
  return !taps.empty() && taps.front()->enabled;
}

}  // namespace wf
