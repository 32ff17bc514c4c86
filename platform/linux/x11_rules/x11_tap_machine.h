#pragma once
// The decisions of the X11 keyboard tap, over the key events the X server
// reports, without X: which events reach the tap's callback and as what,
// when to take and give back the keyboard, and how a passed key still
// reaches the focused application.
//
// X11 has no session tap. The Vetch key's keycode is grabbed passively, so
// its press gives us the keyboard; from then until its release every key
// comes to us as a core event and is swallowed unless the callback passes
// it, in which case we type it again for the focused window. Keys that no
// grab of ours holds are seen as XInput raw events: they reached their
// application already, so the callback cannot swallow them (it still sees
// them, for push-to-talk releases and our own typed keys). The server does
// not send us raw events for keys our grab holds, except around the press
// that starts a passive grab: those come twice and are merged by key, type
// and server time.
//
// Typing (ours, or passing a key on) needs the grab released, or the keys
// would come back to us: the grab is given up, the keys are sent, the
// server is synced, and the keyboard is taken again while the Vetch key is
// still down (so several shortcuts work in one hold, and a release that
// happened meanwhile is never lost: without the grab it arrives raw). The
// keys we type are recognised when they come back (by the serial number of
// the request that sent them) and carry the synthetic marker.
//
// Grabs carry the Vetch key's press time and are given back with its
// release time, so a late ungrab of ours never ends the grab the server
// gave us for the next press (the server ignores an ungrab older than the
// grab). A grab taken later (after typing, or when the press's time was
// already too old) carries the server's time read just before it, and a
// release older than that gives it back at that time. A core key that
// arrives while we believe the keyboard free means the server still gives
// it to us: that grab is let go first, so a key we pass on cannot come
// back to us again and again.
//
// Timestamps are the server's: milliseconds, 32 bits, wrapping after 49
// days; they are unwrapped and moved onto the steady clock once, at the
// first event, so tap intervals are measured between server times.
//
// The keys we type share the server's key state with the person's. Our
// copy's Control-C while the person still holds C (the shortcut's own key)
// releases C at the server: from then on the person's own release of C
// reaches nobody while we hold the keyboard (there is no C down to
// release), so C would look held for good and its next press would count
// as a repeat. Our keys are therefore followed apart from the person's:
// when one of ours releases a key the person holds, the person's hold
// ends with it, unless a keyboard other than XTest's (their own keyboard;
// XTest's is shared by every XTest client, VNC servers and on-screen
// keyboards included) still holds the key. Then they still hold it (its
// repeats stay repeats) until that keyboard reports its release: each
// such keyboard's own events (XInput device events) arrive in order with
// the rest and still show a release our grab and our keys hid. A key of
// ours pressed again afterwards (a modifier put back) is the person's hold
// again.
//
// While the Vetch key is held without our grab (another program holds the
// keyboard: a locked screen, an open menu; or a key typed in the short
// moment the grab is released for typing) key presses other than the
// Vetch key's are not given to the callback: the other program got them,
// and running a shortcut as well would type into it.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/event_tap.h"

namespace wf {

// One key event as the X server reported it.
struct X11KeyInput {
  // `otherKeyboard`: a keyboard other than XTest's, as that keyboard
  // reports it; used only to follow what it holds.
  enum class Source { core, raw, otherKeyboard };
  Source source = Source::core;
  bool press = true;
  unsigned keycode = 0;
  std::uint32_t time = 0;  // server milliseconds
  // Raw events: the server marked the press an auto-repeat; it came from the
  // XTest device; the serial of our last request the server had processed.
  bool repeatFlag = false;
  bool fromTestDevice = false;
  unsigned long serial = 0;
};

// What goes wrong, for the diagnostics.
enum class X11TapTrouble {
  // The Vetch key went down but the keyboard could not be taken: another
  // program holds it (a locked screen, an open menu).
  keyboardHeldElsewhere,
};

class X11TapMachine {
 public:
  enum class GrabResult { success, alreadyGrabbed, frozen, invalidTime, failed };

  // The X server side, translated by the X11 code.
  class Server {
   public:
    virtual ~Server() = default;
    virtual TapDecision deliver(const KeyEvent& event) = 0;
    // `time` 0: the server's current time.
    virtual GrabResult grabKeyboard(std::uint32_t time) = 0;
    // The server's time now (one round trip).
    virtual std::uint32_t serverTime() = 0;
    // `time` 0: now. With the Vetch key's release time, a grab the server
    // gave us for a later press is left alone (our ungrab may arrive after
    // the person pressed the key again).
    virtual void ungrabKeyboard(std::uint32_t time) = 0;
    // Sends the key through XTest; returns the serial of that request.
    virtual unsigned long sendKey(unsigned keycode, bool press) = 0;
    // Waits until the server has processed everything sent.
    virtual void sync() = 0;
    virtual bool isKeycodeDown(unsigned keycode) = 0;
    virtual void report(X11TapTrouble trouble) = 0;
  };

  struct Key {
    unsigned keycode;
    bool press;
  };

  X11TapMachine(Server& server, const Clock& clock) : server_(server), clock_(clock) {}

  // The keycode that sends the Vetch key (F18) in the current keymap.
  void setVetchKeycode(std::optional<unsigned> keycode) { vetchKeycode_ = keycode; }
  std::optional<unsigned> vetchKeycode() const { return vetchKeycode_; }
  const std::map<unsigned, std::uint64_t>& modifierKeycodes() const { return modifierFlags_; }
  // The modifier flag of each modifier keycode of the current keymap.
  void setModifierKeycodes(std::map<unsigned, std::uint64_t> flagByKeycode) {
    modifierFlags_ = std::move(flagByKeycode);
  }

  // A disabled machine delivers nothing and holds no grab.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

  void handle(const X11KeyInput& input);

  // Types `keys` for the focused window: the grab is given up around them
  // and taken again when the Vetch key is still down.
  void type(const std::vector<Key>& keys);

  bool holdsKeyboard() const { return grabbed_; }
  bool isVetchKeyDown() const { return vetchDown_; }
  // The modifier flags of the keys a person holds (not ours), as the
  // events so far tell.
  std::uint64_t heldFlags() const;

 private:
  struct Seen {
    X11KeyInput::Source source;
    bool press;
    unsigned keycode;
    std::uint32_t time;
    TapDecision decision;
  };

  double secondsFor(std::uint32_t serverTime);
  bool isOurs(const X11KeyInput& input);
  const Seen* duplicateOf(const X11KeyInput& input) const;
  void remember(const X11KeyInput& input, TapDecision decision);
  std::optional<KeyEvent> eventFor(const X11KeyInput& input, bool repeat, bool ours) const;
  void followOurKey(const X11KeyInput& input);
  void followOtherKeyboard(const X11KeyInput& input);
  void onVetchPress(const X11KeyInput& input);
  void onVetchRelease();
  void takeKeyboard(std::uint32_t time);
  void letGo(std::uint32_t time);

  Server& server_;
  const Clock& clock_;
  bool enabled_ = true;
  std::optional<unsigned> vetchKeycode_;
  std::map<unsigned, std::uint64_t> modifierFlags_;

  bool vetchDown_ = false;
  bool grabbed_ = false;
  // The server time our grab took effect at.
  std::uint32_t grabTime_ = 0;
  bool troubleReported_ = false;
  std::set<unsigned> down_;                // keys a person holds
  std::set<unsigned> pressedOutsideGrab_;  // their press went to another program
  // Keys a person held that our keys released at the server.
  std::set<unsigned> releasedByUs_;
  // Keys held on keyboards other than XTest's, as they report them.
  std::set<unsigned> otherKeyboardDown_;
  // Keys a person holds on another keyboard whose release our keys hide.
  std::set<unsigned> heldAcrossOurKeys_;

  // Requests of ours that send keys: serial, keycode, press.
  struct Sent {
    unsigned long serial;
    unsigned keycode;
    bool press;
  };
  std::deque<Sent> sent_;
  std::deque<Seen> recent_;

  // Server time on the steady clock.
  std::optional<std::uint32_t> lastServerTime_;
  std::int64_t unwrappedMs_ = 0;
  double offsetSeconds_ = 0;
};

}  // namespace wf
