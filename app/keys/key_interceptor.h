#pragma once
// Turns Caps Lock into the Vetch key. Caps Lock is remapped to F18; a
// session-wide event tap follows F18's presses and releases and, while it is
// held, swallows the next key pressed without Shift, Control, Option or
// Command and runs the enabled shortcut bound to that key. It also feeds the
// dictate key's presses and releases to push-to-talk, cancels a recording on
// Escape, and turns a double tap of the Vetch key into showing or hiding the
// menu panel.
//
// Everything runs on the main thread: the tap delivers there, and each
// action is queued to the main queue so that it runs after the callback has
// returned; only the date and time texts are computed, and the push-to-talk
// press is made, inside the callback. Time comes from the events'
// timestamps; the interceptor never reads a clock for the Vetch key.
//
// Events this application posted itself carry the synthetic marker and pass
// untouched, so a key combination bound to its own key cannot run itself
// again while Caps Lock is held.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/keys/caps_lock_remapper.h"
#include "app/keys/keystrokes.h"
#include "app/keys/modifier_flags.h"
#include "app/keys/vetch_key_actions.h"
#include "app/keys/vetch_key_state.h"
#include "platform/base/lifetime.h"
#include "platform/base/published.h"
#include "platform/base/time_zone.h"
#include "platform/caps_lock_remap.h"
#include "platform/clock.h"
#include "platform/event_tap.h"
#include "platform/main_queue.h"
#include "platform/workspace.h"

namespace wf {

class KeyInterceptor {
 public:
  struct Services {
    EventTap& eventTap;
    Workspace& workspace;
    CapsLockRemap& capsLockRemap;
    MainQueue& mainQueue;
    const Clock& clock;  // the wall clock of the inserted date and time texts
    Keystrokes& keystrokes;
    TimeZone timeZone = TimeZone::current();  // of the inserted date and time texts
  };

  static constexpr std::uint16_t escapeKeyCode = 53;
  // Shift, Control, Option and Command. Caps Lock's own flag and the
  // function-key, numeric-pad and help flags do not count, so arrow and
  // function keys work as shortcut keys.
  static constexpr std::uint64_t modifierMask =
      modifier_flags::shift | modifier_flags::control | modifier_flags::option | modifier_flags::command;
  // Two bare releases closer than this (strictly) are a double tap.
  static constexpr double doubleTapInterval = 0.35;

  KeyInterceptor(std::weak_ptr<VetchKeyActions> actions, Services services);
  // Stops (and so restores Caps Lock).
  ~KeyInterceptor();
  KeyInterceptor(const KeyInterceptor&) = delete;
  KeyInterceptor& operator=(const KeyInterceptor&) = delete;

  // Applies the Caps Lock remap, then installs the tap and watches for wake
  // from sleep; reports on the main queue whether the tap could be made
  // (setHasAccessibility). A failed start leaves the remap applied until
  // stop. No effect while running.
  void start();
  // Removes the tap and the wake observer, resets, and restores Caps Lock,
  // every time, started or not.
  void stop();
  bool isRunning() const { return tap_ != nullptr; }

  // The Vetch key is up: clears the held-key state, ends a push-to-talk
  // hold and reports the key up. The pending first tap is kept.
  void reset();

  // The tap callback's decision for one event.
  TapDecision handleEvent(const KeyEvent& event);

  // Double-tap detection on each release of the Vetch key at `timestamp`
  // (steady seconds). True when it completed a double tap (and the menu
  // panel toggle was queued).
  bool handleVetchRelease(double timestamp);

  // Runs the shortcut of a key pressed under the Vetch key; always swallows.
  TapDecision perform(std::uint16_t keyCode, bool isRepeat);

  // Whether a shortcut's action runs again on an auto-repeated key-down.
  // Actions that capture a selection, save or run something would do it
  // twice, so they run once per press.
  static bool runsOnAutoRepeat(const ShortcutAction& action);

  const VetchKeyState& vetch() const { return vetch_; }
  // The probe of F18's hardware state; by default the event tap's.
  void setF18Probe(std::function<bool()> probe) { vetch_.isF18PhysicallyDown = std::move(probe); }
  std::optional<double> lastVetchKeyUpTime() const { return lastVetchKeyUpTime_; }

 private:
  // Queues `step` with the actions, when both they and this interceptor
  // still exist when it runs.
  template <class Step>
  void queueWeak(Step step);
  void dispatch(const ShortcutAction& action, std::uint16_t keyCode, bool isRepeat, VetchKeyActions& actions);

  std::weak_ptr<VetchKeyActions> actions_;
  Services services_;
  CapsLockRemapper remapper_;
  std::unique_ptr<EventTap::Tap> tap_;
  Subscription wakeObserver_;
  VetchKeyState vetch_;
  std::optional<double> lastVetchKeyUpTime_;
  // Expires with the interceptor; queued steps check it.
  Lifetime lifetime_;
};

}  // namespace wf
