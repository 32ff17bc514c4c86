#pragma once
// The session's keyboard as a test drives it: events delivered through the
// installed taps (newest first, as taps inserted at the head are), the
// system switching a tap off, creation refused, and the hardware key state.
// Everything that no tap swallowed is recorded as reaching applications.
#include <memory>
#include <set>
#include <vector>

#include "platform/event_tap.h"

namespace wf {

class FakeEventTap : public EventTap {
 public:
  FakeEventTap();
  ~FakeEventTap() override;

  // Follows setTapCreationFails: a session that refuses taps cannot
  // intercept keys.
  bool canInterceptKeys() const override { return !creationFails_; }
  std::unique_ptr<Tap> createSessionKeyTap(Callback callback) override;
  bool isKeyPhysicallyDown(std::uint16_t keyCode) const override;

  // Makes createSessionKeyTap fail (return null) while set.
  void setTapCreationFails(bool fails) { creationFails_ = fails; }
  void setKeyPhysicallyDown(std::uint16_t keyCode, bool down);

  // The system delivers `event`: each installed, enabled tap's callback in
  // turn until one swallows it. Returns the outcome (pass when no tap took
  // part). A key down or key up not marked as ours also moves the key's
  // hardware state, as a real key press does.
  TapDecision deliver(const KeyEvent& event);
  // Shorthands for typed keys at `timestamp`.
  TapDecision keyDown(std::uint16_t keyCode, double timestamp, std::uint64_t flags = 0, bool isAutoRepeat = false);
  TapDecision keyUp(std::uint16_t keyCode, double timestamp, std::uint64_t flags = 0);
  TapDecision flagsChanged(std::uint16_t keyCode, double timestamp, std::uint64_t flags = 0);

  // The system switches every installed tap off and sends each callback the
  // event of `reason` (tapDisabledByTimeout or tapDisabledByUserInput).
  void disableTaps(KeyEventType reason, double timestamp = 0);

  bool hasTap() const;
  bool isTapEnabled() const;  // the newest tap
  int tapsCreated() const { return tapsCreated_; }
  // Key events that passed every tap, in order.
  const std::vector<KeyEvent>& eventsReachingApplications() const { return reached_; }
  void clearEventsReachingApplications() { reached_.clear(); }

  struct TapState;

 private:
  std::vector<std::shared_ptr<TapState>> liveTaps() const;
  std::shared_ptr<std::vector<std::weak_ptr<TapState>>> taps_;
  std::set<std::uint16_t> physicallyDown_;
  std::vector<KeyEvent> reached_;
  bool creationFails_ = false;
  int tapsCreated_ = 0;
};

}  // namespace wf
