#include "platform/linux/x11_rules/x11_tap_machine.h"

#include <algorithm>

#include "platform/linux/x11_rules/x11_key_codes.h"

namespace wf {
namespace {

// Merged duplicates arrive within a few events of each other.
constexpr std::size_t recentLimit = 32;
// Keys we typed whose events have not come back yet; the server drops some
// (a release of a key our device does not hold), so the list is bounded.
constexpr std::size_t sentLimit = 64;

}  // namespace

void X11TapMachine::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) return;
  letGo(0);
  vetchDown_ = false;
  down_.clear();
  pressedOutsideGrab_.clear();
  releasedByUs_.clear();
  heldAcrossOurKeys_.clear();
  recent_.clear();
}

double X11TapMachine::secondsFor(std::uint32_t serverTime) {
  if (!lastServerTime_) {
    lastServerTime_ = serverTime;
    unwrappedMs_ = serverTime;
    offsetSeconds_ = clock_.steadySeconds() - static_cast<double>(serverTime) / 1000.0;
  } else {
    // Signed, so an event a little older than the last one (the other
    // source's copy) steps back instead of jumping 49 days ahead.
    unwrappedMs_ += static_cast<std::int32_t>(serverTime - *lastServerTime_);
    lastServerTime_ = serverTime;
  }
  return offsetSeconds_ + static_cast<double>(unwrappedMs_) / 1000.0;
}

bool X11TapMachine::isOurs(const X11KeyInput& input) {
  // Every event carries the serial of the last request of ours the server
  // had processed; one of ours has exactly the serial of the request that
  // sent it. Requests older than this event whose keys never came back
  // were dropped by the server and are forgotten.
  std::erase_if(sent_, [&](const Sent& s) { return s.serial < input.serial; });
  if (input.source != X11KeyInput::Source::raw || !input.fromTestDevice) return false;
  auto it = std::find_if(sent_.begin(), sent_.end(), [&](const Sent& s) {
    return s.serial == input.serial && s.keycode == input.keycode && s.press == input.press;
  });
  if (it == sent_.end()) return false;
  sent_.erase(it);
  return true;
}

const X11TapMachine::Seen* X11TapMachine::duplicateOf(const X11KeyInput& input) const {
  // The two copies of one event are adjacent in the server's order for
  // their key: only the key's latest event can be the twin. Two taps within
  // one server millisecond would otherwise have the second's release taken
  // for a copy of the first's.
  for (auto seen = recent_.rbegin(); seen != recent_.rend(); ++seen) {
    if (seen->keycode != input.keycode) continue;
    return seen->source != input.source && seen->press == input.press && seen->time == input.time ? &*seen : nullptr;
  }
  return nullptr;
}

void X11TapMachine::remember(const X11KeyInput& input, TapDecision decision) {
  recent_.push_back({input.source, input.press, input.keycode, input.time, decision});
  if (recent_.size() > recentLimit) recent_.pop_front();
}

std::optional<KeyEvent> X11TapMachine::eventFor(const X11KeyInput& input, bool repeat, bool ours) const {
  const bool isVetch = vetchKeycode_ && input.keycode == *vetchKeycode_;
  std::optional<std::uint16_t> macKeyCode =
      isVetch ? std::optional<std::uint16_t>(79) : X11KeyCodes::macKeyCodeForX11Keycode(input.keycode);
  if (!macKeyCode) return std::nullopt;
  KeyEvent event;
  const bool isModifier = !isVetch && modifierFlags_.contains(input.keycode);
  event.type = isModifier ? KeyEventType::flagsChanged : input.press ? KeyEventType::keyDown : KeyEventType::keyUp;
  event.keyCode = *macKeyCode;
  event.isAutoRepeat = repeat;
  event.flags = heldFlags() | X11KeyCodes::intrinsicFlagsForMacKeyCode(*macKeyCode);
  event.marker = ours ? syntheticKeyEventMarker : 0;
  return event;
}

void X11TapMachine::followOurKey(const X11KeyInput& input) {
  const unsigned keycode = input.keycode;
  if (input.press) {
    // Down again at the server: the person's hold is visible again.
    if (releasedByUs_.erase(keycode) > 0) down_.insert(keycode);
    heldAcrossOurKeys_.erase(keycode);
    return;
  }
  if (!down_.contains(keycode)) return;
  if (otherKeyboardDown_.contains(keycode)) {
    heldAcrossOurKeys_.insert(keycode);
    return;
  }
  down_.erase(keycode);
  releasedByUs_.insert(keycode);
}

void X11TapMachine::followOtherKeyboard(const X11KeyInput& input) {
  const unsigned keycode = input.keycode;
  if (input.press) {
    otherKeyboardDown_.insert(keycode);
    return;
  }
  otherKeyboardDown_.erase(keycode);
  // The release nobody else saw.
  if (heldAcrossOurKeys_.erase(keycode) > 0) down_.erase(keycode);
}

void X11TapMachine::handle(const X11KeyInput& input) {
  // What another keyboard holds is followed even while switched off.
  if (input.source == X11KeyInput::Source::otherKeyboard) {
    followOtherKeyboard(input);
    return;
  }
  if (!enabled_) return;
  // Every event moves the unwrapped server time, delivered or not.
  const double seconds = secondsFor(input.time);
  const bool ours = isOurs(input);
  const bool core = input.source == X11KeyInput::Source::core;
  const bool isVetch = vetchKeycode_ && input.keycode == *vetchKeycode_;

  if (!ours) {
    if (const Seen* twin = duplicateOf(input)) {
      // Handled as the other copy. A core copy is held by our grab: when
      // the raw copy was passed, the application still has to get it.
      if (core && twin->decision == TapDecision::pass && !isVetch) type({{input.keycode, input.press}});
      return;
    }
  }

  bool repeat = input.repeatFlag;
  bool pressWentElsewhere = false;
  if (ours) {
    followOurKey(input);
  } else if (input.press) {
    repeat = repeat || down_.contains(input.keycode);
    down_.insert(input.keycode);
    releasedByUs_.erase(input.keycode);
  } else {
    down_.erase(input.keycode);
    releasedByUs_.erase(input.keycode);
    heldAcrossOurKeys_.erase(input.keycode);
    pressWentElsewhere = pressedOutsideGrab_.erase(input.keycode) > 0;
  }

  if (isVetch && !ours && input.press && !repeat) {
    vetchDown_ = true;
    troubleReported_ = false;
    takeKeyboard(input.time);
  }

  // The server gives us a key we do not know we hold: let that grab go.
  if (core && !grabbed_ && !isVetch) server_.ungrabKeyboard(0);

  // A press that reached another program while the Vetch key is held is
  // not a shortcut key (see the header).
  if (!core && !ours && !isVetch && input.press && vetchDown_) {
    pressedOutsideGrab_.insert(input.keycode);
    remember(input, TapDecision::pass);
    return;
  }

  std::optional<KeyEvent> event = eventFor(input, repeat, ours);
  TapDecision decision = TapDecision::pass;
  if (event) {
    event->timestamp = seconds;
    decision = server_.deliver(*event);
  }
  if (!ours) remember(input, decision);

  if (isVetch && !ours && !input.press) {
    vetchDown_ = false;
    letGo(input.time);
    return;
  }
  if (!core || ours || isVetch) return;
  // A key our grab holds: passed on, or its press went elsewhere.
  if (decision == TapDecision::pass || pressWentElsewhere) type({{input.keycode, input.press}});
}

void X11TapMachine::type(const std::vector<Key>& keys) {
  if (keys.empty()) return;
  if (grabbed_) {
    server_.ungrabKeyboard(0);
    grabbed_ = false;
  }
  for (const auto& key : keys) {
    sent_.push_back({server_.sendKey(key.keycode, key.press), key.keycode, key.press});
    if (sent_.size() > sentLimit) sent_.pop_front();
  }
  server_.sync();
  // The release may have happened while the keyboard was free; it then
  // comes raw, and the hardware says so already.
  if (enabled_ && vetchDown_ && vetchKeycode_ && server_.isKeycodeDown(*vetchKeycode_)) takeKeyboard(0);
}

void X11TapMachine::takeKeyboard(std::uint32_t time) {
  // A grab "now" is taken at the server's time, read first: the server may
  // be well past the events we have seen, and an ungrab naming a time older
  // than the grab is ignored (the keyboard would stay ours unknown to us).
  if (!time) time = server_.serverTime();
  GrabResult result = server_.grabKeyboard(time);
  // An ungrab of ours made "now", or the grab of a press still on its way
  // to us, is newer than the press: take it now, while the key is down.
  if (result == GrabResult::invalidTime && vetchKeycode_ && server_.isKeycodeDown(*vetchKeycode_)) {
    time = server_.serverTime();
    result = server_.grabKeyboard(time);
  }
  if (result == GrabResult::success) {
    grabbed_ = true;
    grabTime_ = time;
    return;
  }
  grabbed_ = false;
  if (!troubleReported_) {
    troubleReported_ = true;
    server_.report(X11TapTrouble::keyboardHeldElsewhere);
  }
}

void X11TapMachine::letGo(std::uint32_t time) {
  if (!grabbed_) return;
  grabbed_ = false;
  // A release older than our grab (it happened while we took the keyboard
  // back after typing, or before a late grab) would leave the grab in
  // place: it is given back at the grab's own time, which still leaves a
  // grab of a later press alone.
  const bool olderThanGrab = time != 0 && static_cast<std::int32_t>(time - grabTime_) < 0;
  server_.ungrabKeyboard(olderThanGrab ? grabTime_ : time);
}

std::uint64_t X11TapMachine::heldFlags() const {
  std::uint64_t flags = 0;
  for (unsigned keycode : down_)
    if (auto it = modifierFlags_.find(keycode); it != modifierFlags_.end()) flags |= it->second;
  return flags;
}

}  // namespace wf
