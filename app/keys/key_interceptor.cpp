/*
 * Decides for each keyboard event of the tap whether applications still get it, and turns keys
 * pressed while F18 is held into shortcut actions. start() installs handleEvent() as the tap's
 * callback; a bare key-down under F18 goes on through perform() to dispatch(), which queues the
 * work. Push-to-talk calls run inside the callback instead, because the next event is judged by
 * the controller's state. Releases can be missed, so wake, a disabled tap and a probe that finds
 * F18 up lead to reset().
 */
#include "app/keys/key_interceptor.h"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace wf {

using Kind = ShortcutAction::Kind;

KeyInterceptor::KeyInterceptor(std::weak_ptr<VetchKeyActions> actions, Services services)
    : actions_(std::move(actions)), services_(std::move(services)), remapper_(services_.capsLockRemap) {
  EventTap& eventTap = services_.eventTap;
  // The closure captures the referenced EventTap rather than the interceptor, so it stays valid
  // after the constructor returns, as long as that service exists.
  vetch_.isF18PhysicallyDown = [&eventTap] { return eventTap.isKeyPhysicallyDown(VetchKeyState::keyCode); };
}

KeyInterceptor::~KeyInterceptor() {
  // stop() calls reset(), which queues one more key-up report; ending the lifetime afterwards
  // drops that report as well.
  stop();
  // Steps still queued find the interceptor gone.
  lifetime_.end();
}

template <class Step>
void KeyInterceptor::queueWeak(Step step) {
  // The guard covers the interceptor and the lock covers the actions, which may go away
  // separately. The locked pointer also keeps the actions alive until the step returns.
  services_.mainQueue.async(lifetime_.guard([weakActions = actions_, step = std::move(step)]() mutable {
    if (auto actions = weakActions.lock()) step(*actions);
  }));
}

void KeyInterceptor::start() {
  if (tap_) return;
  // Returns once the remap is in force, so it is before the tap exists.
  remapper_.apply();
  tap_ = services_.eventTap.createSessionKeyTap([this](const KeyEvent& event) { return handleEvent(event); });
  if (!tap_) {
    // Not trusted for Accessibility, or no keyboard backend on this system.
    queueWeak([](VetchKeyActions& actions) { actions.setHasAccessibility(false); });
    return;
  }
  tap_->setEnabled(true);
  // Dropped in stop(), which the destructor runs, so `this` outlives it.
  wakeObserver_ = services_.workspace.onDidWake([this] { reset(); });
  queueWeak([](VetchKeyActions& actions) { actions.setHasAccessibility(true); });
}

void KeyInterceptor::stop() {
  // The steps after this block run even without a tap, because a failed start leaves the remap
  // applied. The tap goes before the remap is restored.
  if (tap_) {
    tap_->setEnabled(false);
    tap_.reset();
  }
  wakeObserver_.reset();
  reset();
  remapper_.restore();
}

void KeyInterceptor::reset() {
  vetch_.isDown = false;
  vetch_.usedWhileDown = false;
  // The hold ends at once, while the key-up report waits for the queue. Both happen even when no
  // key was held.
  if (auto actions = actions_.lock()) actions->dictation().endHold();
  queueWeak([](VetchKeyActions& actions) { actions.setVetchKeyDown(false); });
}

TapDecision KeyInterceptor::handleEvent(const KeyEvent& event) {
  if (event.type == KeyEventType::tapDisabledByTimeout || event.type == KeyEventType::tapDisabledByUserInput) {
    // Key events may have gone by unseen while the tap was off, so it is switched on again and the
    // hold is treated as over.
    if (tap_) tap_->setEnabled(true);
    reset();
    return TapDecision::pass;
  }
  // Our own key combinations. Handled as typed keys, one bound to its own
  // key would run itself again for as long as Caps Lock is held.
  if (event.marker == syntheticKeyEventMarker) return TapDecision::pass;

  const std::uint16_t keyCode = event.keyCode;
  const bool isRepeat = event.isAutoRepeat;

  if (keyCode == VetchKeyState::keyCode) {
    switch (vetch_.handle(event.type)) {
      case VetchKeyTransition::pressed:
        queueWeak([](VetchKeyActions& actions) { actions.setVetchKeyDown(true); });
        return TapDecision::swallow;
      case VetchKeyTransition::released:
        // A double tap queues the panel toggle here, before the key-up report below, so the toggle
        // runs while the key is still reported as down.
        handleVetchRelease(event.timestamp);
        if (auto actions = actions_.lock()) actions->dictation().vetchKeyReleased();
        queueWeak([](VetchKeyActions& actions) { actions.setVetchKeyDown(false); });
        return TapDecision::swallow;
      case VetchKeyTransition::ignored:
        break;
    }
  }

  auto actions = actions_.lock();
  if (actions) {
    PushToTalkController& dictation = actions->dictation();
    // This comes before the check of the hold itself, because the push-to-talk key can come up
    // after F18 did and its key-up must still be swallowed.
    if (dictation.pushToTalk().heldKey == keyCode) {
      switch (event.type) {
        case KeyEventType::keyUp:
          dictation.keyReleased(keyCode);
          return TapDecision::swallow;
        case KeyEventType::keyDown:
          if (isRepeat) return TapDecision::swallow;
          // A fresh press of a key still recorded as held means its key-up was not seen. The old
          // hold ends first, then the event goes on as an ordinary key-down.
          dictation.keyReleased(keyCode);
          break;
        default:
          break;
      }
    }
  }

  if (!vetch_.isDown) return TapDecision::pass;

  switch (event.type) {
    case KeyEventType::keyUp:
      // The key-down of a bound key was swallowed; its key-up must not reach
      // the application alone.
      if ((event.flags & modifierMask) == 0 && actions && actions->shortcutForKey(keyCode))
        return TapDecision::swallow;
      return TapDecision::pass;
    case KeyEventType::keyDown:
      if (!vetch_.isF18PhysicallyDown()) {
        // The release was missed.
        vetch_.isDown = false;
        vetch_.usedWhileDown = false;
        reset();
        return TapDecision::pass;
      }
      if (keyCode == escapeKeyCode && actions) {
        PushToTalkController& dictation = actions->dictation();
        // The controller hands out a copy, so the changed value is stored before handle() acts on
        // it. Escape cancels even with other modifiers held, and with nothing to cancel a bare
        // Escape goes on to perform() like other keys.
        PushToTalk value = dictation.pushToTalk();
        const PushToTalkAction cancelled = value.cancel();
        dictation.setPushToTalk(value);
        dictation.handle(cancelled);
        if (cancelled != PushToTalkAction::none) return TapDecision::swallow;
      }
      if ((event.flags & modifierMask) == 0) return perform(keyCode, isRepeat);
      return TapDecision::pass;
    default:
      return TapDecision::pass;
  }
}

// With releases at 0.25 and 0.5999 the gap is 0.3499, below 0.35, and the toggle is queued. With
// the second at 0.6 the gap equals the interval, so 0.6 becomes the new pending tap. A hold that
// used a shortcut clears the pending tap.
bool KeyInterceptor::handleVetchRelease(double timestamp) {
  if (vetch_.usedWhileDown) {
    lastVetchKeyUpTime_.reset();
    return false;
  }
  if (lastVetchKeyUpTime_ && timestamp - *lastVetchKeyUpTime_ < doubleTapInterval) {
    lastVetchKeyUpTime_.reset();
    queueWeak([](VetchKeyActions& actions) { actions.toggleMenuPanel(); });
    return true;
  }
  lastVetchKeyUpTime_ = timestamp;
  return false;
}

// Kinds not listed here repeat, so a new kind that must run once per press has to be added to the
// list.
bool KeyInterceptor::runsOnAutoRepeat(const ShortcutAction& action) {
  switch (action.kind()) {
    case Kind::saveToNotebook:
    case Kind::saveToNotebookHighlighted:
    case Kind::saveWithComment:
    case Kind::secondaryClipboardCopy:
    case Kind::runAppleShortcut:
    // The press alone starts push-to-talk; its repeats are swallowed.
    case Kind::dictate:
      return false;
    default:
      return true;
  }
}

TapDecision KeyInterceptor::perform(std::uint16_t keyCode, bool isRepeat) {
  auto actions = actions_.lock();
  if (!actions) return TapDecision::swallow;
  const Shortcut* shortcut = actions->shortcutForKey(keyCode);
  if (!shortcut) return TapDecision::swallow;  // the hold stays bare
  // Set before the repeat check, so a repeat that is not run still keeps this hold from counting
  // as a tap.
  vetch_.usedWhileDown = true;
  if (isRepeat && !runsOnAutoRepeat(shortcut->action)) return TapDecision::swallow;
  dispatch(shortcut->action, keyCode, isRepeat, *actions);
  return TapDecision::swallow;
}

// Steps that call the actions go through queueWeak(). Those that only type go straight to the main
// queue and are not dropped with the interceptor, so the Keystrokes object must outlive them.
// Payload values are copied, since a step runs after this call has returned.
void KeyInterceptor::dispatch(const ShortcutAction& action, std::uint16_t keyCode, bool isRepeat,
                              VetchKeyActions& actions) {
  Keystrokes& keystrokes = services_.keystrokes;
  MainQueue& mainQueue = services_.mainQueue;
  std::visit(
      [&](const auto& payload) {
        using P = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<P, ShortcutAction::InsertDate> || std::is_same_v<P, ShortcutAction::InsertTime> ||
                      std::is_same_v<P, ShortcutAction::InsertDateTime> ||
                      std::is_same_v<P, ShortcutAction::InsertISOWeek> ||
                      std::is_same_v<P, ShortcutAction::InsertISO8601>) {
          // The text of the moment the key went down, not of when the queue
          // gets to it.
          auto text = action.textToInsert(services_.clock.now(), services_.timeZone);
          if (!text) return;
          mainQueue.async([&keystrokes, text = std::move(*text)] { keystrokes.insertText(text); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::PasteMarkdownAsRichText>) {
          queueWeak([target = payload.target](VetchKeyActions& a) { a.pasteMarkdownAsRichText(target); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::InsertCustomText>) {
          queueWeak([text = payload.text](VetchKeyActions& a) { a.insertCustomText(text); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::OpenPicker>) {
          queueWeak([groupID = payload.groupID](VetchKeyActions& a) { a.openPicker(groupID); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::SimulateKeyCombo>) {
          mainQueue.async([&keystrokes, combo = payload] { keystrokes.postKeyCombo(combo.keyCode, combo.modifiers); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::RunAppleShortcut>) {
          queueWeak([name = payload.name, capture = payload.captureSelection](VetchKeyActions& a) {
            a.runAppleShortcut(name, capture);
          });
        } else if constexpr (std::is_same_v<P, ShortcutAction::PastePlainText>) {
          mainQueue.async([&keystrokes] { keystrokes.pasteAsPlainText(); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::SecondaryClipboardCopy>) {
          queueWeak([](VetchKeyActions& a) { a.secondaryClipboardCopy(); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::SecondaryClipboardPaste>) {
          queueWeak([](VetchKeyActions& a) { a.secondaryClipboardPaste(); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::SaveToNotebook>) {
          queueWeak([](VetchKeyActions& a) { a.saveSelectionToNotebook(false); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::SaveToNotebookHighlighted>) {
          queueWeak([](VetchKeyActions& a) { a.saveSelectionToNotebook(true); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::OpenNotebook>) {
          queueWeak([](VetchKeyActions& a) { a.openNotebook(); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::SaveWithComment>) {
          queueWeak([](VetchKeyActions& a) { a.saveSelectionWithComment(); });
        } else if constexpr (std::is_same_v<P, ShortcutAction::Dictate>) {
          // Inside the callback: the press must be recorded before the
          // key's own key-up arrives.
          if (isRepeat) return;
          // Once the press is stored, handleEvent() finds this key code as the held key and
          // handles its repeats and key-up before it looks for shortcuts.
          PushToTalkController& dictation = actions.dictation();
          PushToTalk value = dictation.pushToTalk();
          const PushToTalkAction pressed = value.press(keyCode);
          dictation.setPushToTalk(value);
          dictation.handle(pressed);
        } else {
          // The condition depends on P, so it fails only when this branch is instantiated, that
          // is, for a payload type without a branch above.
          static_assert(!sizeof(P), "every shortcut action is dispatched");
        }
      },
      action.payload());
}

}  // namespace wf
