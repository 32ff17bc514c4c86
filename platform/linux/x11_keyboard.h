#pragma once
// The keyboard through our X connection: the X11TapMachine's server side
// (the passive grab of the Vetch key, the keyboard grab while it is held,
// XTest, XInput 2.2 raw events, the key events of each keyboard other than
// XTest's, the hardware key state) and the keymap it needs (which keycode sends F18, which keycodes are modifiers, which
// keycode types a keysym). It translates only; the decisions are the
// machine's.
//
// The Vetch key is F18, which no key sends until Caps Lock is remapped, so
// the keymap is read again after every change (MappingNotify, XKB's map
// and new-keyboard notices) and the passive grab follows F18's keycode.
// Another client holding that grab (BadAccess: a second instance) is
// reported, and so is the keyboard being held elsewhere when the Vetch key
// goes down: a key that does nothing is never left unexplained.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/base/published.h"
#include "platform/clock.h"
#include "platform/event_tap.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_rules/x11_tap_machine.h"

namespace wf {

class X11Keyboard : private X11TapMachine::Server {
 public:
  // What the server offers of what we need.
  struct Support {
    bool xtest = false;
    bool xkb = false;
    bool xinput22 = false;
    friend bool operator==(const Support&, const Support&) = default;
  };

  X11Keyboard(X11Connection& connection, const Clock& clock);
  ~X11Keyboard() override;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  Support support() const { return support_; }

  // Handles every event the server has sent until now, keymap changes
  // included (a remap made a moment ago is then known).
  void catchUp();

  // The tap: one callback at a time (null removes it). While a callback is
  // set and enabled the Vetch key's keycode is grabbed.
  void setTapCallback(EventTap::Callback callback);
  void setTapEnabled(bool enabled);
  bool isTapEnabled() const { return tapEnabled_; }
  // Some key sends F18 (Caps Lock is remapped).
  bool isVetchKeyMapped() const { return machine_.vetchKeycode().has_value(); }
  // Our passive grab of the Vetch key is in place.
  bool holdsVetchKey() const { return grabbedKeycode_.has_value(); }
  // Whether nobody else holds the key the Vetch key is (or will be, once
  // Caps Lock is remapped): tried by grabbing and letting go, unless our
  // own grab is in place.
  bool canGrabVetchKey();

  // The hardware state of the key at stored key code `macKeyCode`; for the
  // Vetch key (F18) its state as of the event being handled.
  bool isMacKeyDown(std::uint16_t macKeyCode);
  // The keycode that types the key at stored key code `macKeyCode`: the
  // one producing its keysym in the current layout, else by position.
  std::optional<unsigned> keycodeForMacKeyCode(std::uint16_t macKeyCode);
  std::optional<unsigned> keycodeForKeysym(std::uint32_t keysym);
  // The keys down on the server (on any keyboard) at one moment: its
  // state, not the events seen so far, so a key pressed a moment ago counts
  // even before its event reached us.
  class KeysDown {
   public:
    bool contains(unsigned keycode) const {
      return keycode < 256 && (keys_[keycode / 8] & (1 << (keycode % 8))) != 0;
    }

   private:
    friend class X11Keyboard;
    char keys_[32] = {};
  };
  // One read of the server's keys.
  KeysDown keysDown();
  // The modifier keys among `keys`, and the flags of those down now.
  std::vector<unsigned> heldModifierKeycodes(const KeysDown& keys);
  std::uint64_t heldFlags();
  // Types keys for the focused window (our grab released around them).
  void type(const std::vector<X11TapMachine::Key>& keys) { machine_.type(keys); }

  // After the keymap changed, with whether some key sends F18.
  Subscription onMappingChanged(std::function<void(bool f18Mapped)> handler) {
    return mappingChanged_.add(std::move(handler));
  }

 private:
  // X11TapMachine::Server
  TapDecision deliver(const KeyEvent& event) override;
  X11TapMachine::GrabResult grabKeyboard(std::uint32_t time) override;
  std::uint32_t serverTime() override;
  void ungrabKeyboard(std::uint32_t time) override;
  unsigned long sendKey(unsigned keycode, bool press) override;
  void sync() override;
  bool isKeycodeDown(unsigned keycode) override;
  void report(X11TapTrouble trouble) override;

  void handleEvent(union _XEvent& event);
  void readKeymap();
  // The XTest keyboards; the others report their own keys to us.
  void readKeyboards();
  void updateVetchGrab();

  X11Connection& connection_;
  X11TapMachine machine_;
  Support support_;
  int xinputOpcode_ = -1;
  int xkbEventBase_ = -1;
  std::vector<int> testDevices_;

  EventTap::Callback callback_;
  bool tapEnabled_ = false;
  std::optional<unsigned> grabbedKeycode_;
  std::optional<unsigned> refusedKeycode_;  // BadAccess, reported once per keycode
  std::optional<unsigned> capsLockKeycode_;
  std::map<std::uint32_t, unsigned> keycodeByKeysym_;
  bool keymapChanged_ = false;

  Subscription eventSubscription_;
  Subscription drainedSubscription_;
  detail::Slots<bool> mappingChanged_;
};

}  // namespace wf
