/*
 * Turns X events into input for the tap machine and carries out the grabs, synthetic keys and
 * state queries the machine asks for in return. Keys arrive as core events, as raw XInput events
 * and as the events of single keyboards; handleEvent labels each with its source and passes it on.
 * Keymap notices only raise a flag: once the queue is drained the keymap is read again, the
 * machine gets its new keycodes and then the passive grab is moved. That grab depends on the
 * callback, the enabled switch and the mapped keycode together, so a change to one of them is
 * followed by updateVetchGrab.
 */
#include "platform/linux/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/linux/x11_rules/x11_key_codes.h"

namespace wf {

// The machine gets this object as its server while the members declared after machine_ do not
// exist yet, so its constructor must not call back here.
X11Keyboard::X11Keyboard(X11Connection& connection, const Clock& clock)
    : connection_(connection), machine_(*this, clock) {
  Display* display = connection_.display();
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  support_.xtest = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);

  int opcode = 0;
  // XkbQueryExtension reads the version as well as writing it, so it must not see what XTest left
  // in these variables.
  major = XkbMajorVersion;
  minor = XkbMinorVersion;
  support_.xkb = XkbQueryExtension(display, &opcode, &xkbEventBase_, &errorBase, &major, &minor);
  if (support_.xkb) {
    // A held key repeats as presses only, never as release-press pairs
    // that would read as taps of the Vetch key.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                    XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
  } else {
    // No event type is negative, so handleEvent then takes nothing for an XKB event.
    xkbEventBase_ = -1;
  }

  if (XQueryExtension(display, "XInputExtension", &xinputOpcode_, &eventBase, &errorBase)) {
    // Announcing 2.2 is what lets raw events arrive while another client
    // holds a grab.
    major = 2;
    minor = 2;
    // The call overwrites the version with what the server supports, so it is compared only
    // afterwards: 2.0 fails, 2.2 and 3.0 pass.
    support_.xinput22 = XIQueryVersion(display, &major, &minor) == Success && (major > 2 || minor >= 2);
  }
  if (support_.xinput22) {
    // XISetMask only adds bits, so the masks must start zeroed.
    unsigned char rawMask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(rawMask, XI_RawKeyPress);
    XISetMask(rawMask, XI_RawKeyRelease);
    unsigned char hierarchyMask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(hierarchyMask, XI_HierarchyChanged);
    // Raw events are selected on the master devices, or each key would come twice, once from its
    // slave and once from the master. The server accepts hierarchy changes for XIAllDevices only.
    XIEventMask masks[2] = {{XIAllMasterDevices, sizeof rawMask, rawMask},
                            {XIAllDevices, sizeof hierarchyMask, hierarchyMask}};
    XISelectEvents(display, DefaultRootWindow(display), masks, 2);
    readKeyboards();
  }
  machine_.setEnabled(false);
  // No callback is set yet, so this fills the tables and the machine's keycodes but grabs nothing.
  readKeymap();
  eventSubscription_ = connection_.onEvent([this](XEvent& event) { handleEvent(event); });
  drainedSubscription_ = connection_.onDrained([this] {
    // One remap can send several notices; the flag folds them into a single read per drained
    // queue. It is cleared before the read, and listeners are told last, so they find the new
    // keycodes in place.
    if (!keymapChanged_) return;
    keymapChanged_ = false;
    readKeymap();
    mappingChanged_.emit(machine_.vetchKeycode().has_value());
  });
  connection_.watchEvents();
  XFlush(display);
}

X11Keyboard::~X11Keyboard() {
  // With the callback gone, deliver() answers pass and updateVetchGrab finds the grab unwanted and
  // releases it.
  callback_ = nullptr;
  machine_.setEnabled(false);
  updateVetchGrab();
  XFlush(connection_.display());
}

// Rebuilds the device list from scratch, at start and after each hierarchy change, so a keyboard
// plugged in later is heard too.
void X11Keyboard::readKeyboards() {
  Display* display = connection_.display();
  testDevices_.clear();
  // A keyboard's own events reach us even while our grab holds the core
  // keyboard, and show releases the core keyboard no longer has a key
  // down for (X11TapMachine).
  unsigned char keyMask[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(keyMask, XI_KeyPress);
  XISetMask(keyMask, XI_KeyRelease);
  std::vector<XIEventMask> masks;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  for (int i = 0; i < count; ++i) {
    // A master keyboard only repeats the keys of its slaves.
    if (devices[i].use != XISlaveKeyboard) continue;
    // The server's own XTest keyboard; every client's XTest keys come
    // from it.
    if (std::string(devices[i].name).find("XTEST") != std::string::npos)
      testDevices_.push_back(devices[i].deviceid);
    else
      masks.push_back({devices[i].deviceid, sizeof keyMask, keyMask});
  }
  XIFreeDeviceInfo(devices);
  // All the masks point at the one keyMask buffer, which has to live until this call has read it.
  if (!masks.empty()) XISelectEvents(display, DefaultRootWindow(display), masks.data(), int(masks.size()));
}

// Rebuilds everything derived from the keymap. Without XKB the tables stay empty and no Vetch
// keycode is set, so the grab is dropped and keys are found by position only.
void X11Keyboard::readKeymap() {
  Display* display = connection_.display();
  keycodeByKeysym_.clear();
  std::optional<unsigned> vetch;
  std::map<unsigned, std::uint64_t> modifiers;
  capsLockKeycode_.reset();
  XkbDescPtr xkb = support_.xkb ? XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd) : nullptr;
  if (xkb) {
    for (unsigned keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
      const int groups = XkbKeyNumGroups(xkb, keycode);
      // Level 1 of every group first, so "c" is found unshifted.
      for (int level = 0; level < 2; ++level)
        for (int group = 0; group < groups; ++group) {
          // The groups of one key can have different numbers of levels, so the width is checked
          // for each group.
          if (level >= XkbKeyGroupWidth(xkb, keycode, group)) continue;
          const KeySym keysym = XkbKeySymEntry(xkb, keycode, level, group);
          if (keysym != NoSymbol) keycodeByKeysym_.emplace(static_cast<std::uint32_t>(keysym), keycode);
        }
      if (groups > 0) {
        // The key's role is judged by its first group and level alone. If several keys send F18 or
        // Caps Lock there, the lowest keycode wins.
        const KeySym first = XkbKeySymEntry(xkb, keycode, 0, 0);
        if (first == X11KeyCodes::keysymF18 && !vetch) vetch = keycode;
        if (first == X11KeyCodes::keysymCapsLock && !capsLockKeycode_) capsLockKeycode_ = keycode;
        const std::uint64_t flag = X11KeyCodes::flagForModifierKeysym(static_cast<std::uint32_t>(first));
        // A key with a modifier keysym that is bound to no real modifier is left out.
        if (flag && xkb->map->modmap[keycode]) modifiers.emplace(keycode, flag);
      }
    }
    // True frees the whole description, so the component mask does not matter.
    XkbFreeKeyboard(xkb, 0, True);
  }
  // Must precede updateVetchGrab, which asks the machine for this keycode.
  machine_.setVetchKeycode(vetch);
  machine_.setModifierKeycodes(std::move(modifiers));
  updateVetchGrab();
}

// Brings the passive grab in line with what is wanted now, and sends nothing if it already is. If
// F18 moves from keycode 66 to 58, 66 is released first and then 58 is grabbed.
void X11Keyboard::updateVetchGrab() {
  Display* display = connection_.display();
  const bool wanted = callback_ && tapEnabled_;
  const std::optional<unsigned> keycode = wanted ? machine_.vetchKeycode() : std::nullopt;
  if (keycode == grabbedKeycode_) return;
  if (grabbedKeycode_) {
    XUngrabKey(display, static_cast<int>(*grabbedKeycode_), AnyModifier, DefaultRootWindow(display));
    grabbedKeycode_.reset();
  }
  if (!keycode) {
    // Without the flush the release could wait in Xlib's buffer and the key would stay taken.
    XFlush(display);
    return;
  }
  // XGrabKey has no useful return value; a refusal comes later as an X error, hence the trap.
  // AnyModifier takes the key whatever else is held, and fails if another client has grabbed it
  // with any modifier combination.
  const int error = connection_.trapErrors([&] {
    XGrabKey(display, static_cast<int>(*keycode), AnyModifier, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
  });
  if (error == 0) {
    grabbedKeycode_ = keycode;
    // Forgetting the refusal lets a later one for the same keycode be logged again.
    refusedKeycode_.reset();
    return;
  }
  // grabbedKeycode_ stays empty, so each later call tries again, but the same keycode is logged
  // once only.
  if (refusedKeycode_ != keycode) {
    refusedKeycode_ = keycode;
    logLine("Caps Lock cannot be the Vetch key: another program has taken the key (is Wrenfold running twice?)");
  }
}

void X11Keyboard::catchUp() {
  // False keeps the queued events; True would throw away the very ones drain() is to handle.
  XSync(connection_.display(), False);
  connection_.drain();
}

void X11Keyboard::setTapCallback(EventTap::Callback callback) {
  callback_ = std::move(callback);
  // Callback and switch can be set in either order, as the tap is on only when both are there.
  machine_.setEnabled(callback_ && tapEnabled_);
  updateVetchGrab();
}

void X11Keyboard::setTapEnabled(bool enabled) {
  tapEnabled_ = enabled;
  machine_.setEnabled(callback_ && tapEnabled_);
  updateVetchGrab();
}

bool X11Keyboard::canGrabVetchKey() {
  // A second grab by the same client would succeed, and the ungrab below would then remove our
  // real one.
  if (grabbedKeycode_) return true;
  auto keycode = machine_.vetchKeycode();
  // Before the remap no key sends F18, so the key that sends Caps Lock now is tried, and failing
  // that its usual position.
  if (!keycode) keycode = capsLockKeycode_;
  if (!keycode) keycode = X11KeyCodes::x11KeycodeForMacKeyCode(57);  // the Caps Lock position
  Display* display = connection_.display();
  const int error = connection_.trapErrors([&] {
    XGrabKey(display, static_cast<int>(*keycode), AnyModifier, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
  });
  if (error == 0) XUngrabKey(display, static_cast<int>(*keycode), AnyModifier, DefaultRootWindow(display));
  XFlush(display);
  return error == 0;
}

bool X11Keyboard::isMacKeyDown(std::uint16_t macKeyCode) {
  // The Vetch key is asked about while one of its events is handled: the
  // answer is its state at that event, which the server's ordered events
  // give exactly (the hardware may be further on by now). A release is
  // never lost on the way: without our grab it arrives raw.
  if (macKeyCode == 79) return machine_.isEnabled() ? machine_.isVetchKeyDown() : false;
  // Looks by position only, not by layout as keycodeForMacKeyCode does, and asks the server anew
  // on each call.
  auto keycode = X11KeyCodes::x11KeycodeForMacKeyCode(macKeyCode);
  return keycode && isKeycodeDown(*keycode);
}

X11Keyboard::KeysDown X11Keyboard::keysDown() {
  KeysDown keys;
  // Fills 32 bytes, one bit for each of the 256 keycodes: keycode 66 is bit 2 of byte 8.
  XQueryKeymap(connection_.display(), keys.keys_);
  return keys;
}

// Works on a snapshot the caller took, so several questions can be answered for the same moment
// with one round trip.
std::vector<unsigned> X11Keyboard::heldModifierKeycodes(const KeysDown& keys) {
  std::vector<unsigned> held;
  for (const auto& [keycode, flag] : machine_.modifierKeycodes())
    if (keys.contains(keycode)) held.push_back(keycode);
  return held;
}

std::uint64_t X11Keyboard::heldFlags() {
  std::uint64_t flags = 0;
  // at() cannot throw here, since the held keycodes come from the same map. Keys sharing a flag
  // set it once.
  for (unsigned keycode : heldModifierKeycodes(keysDown())) flags |= machine_.modifierKeycodes().at(keycode);
  return flags;
}

std::optional<unsigned> X11Keyboard::keycodeForKeysym(std::uint32_t keysym) {
  auto it = keycodeByKeysym_.find(keysym);
  if (it == keycodeByKeysym_.end()) return std::nullopt;
  return it->second;
}

std::optional<unsigned> X11Keyboard::keycodeForMacKeyCode(std::uint16_t macKeyCode) {
  // Falls through to the position both when the key has no keysym and when the current layout
  // produces that keysym nowhere.
  if (auto keysym = X11KeyCodes::keysymForMacKeyCode(macKeyCode))
    if (auto keycode = keycodeForKeysym(*keysym)) return keycode;
  return X11KeyCodes::x11KeycodeForMacKeyCode(macKeyCode);
}

void X11Keyboard::handleEvent(XEvent& event) {
  if (event.type == KeyPress || event.type == KeyRelease) {
    X11KeyInput input;
    input.source = X11KeyInput::Source::core;
    input.press = event.type == KeyPress;
    input.keycode = event.xkey.keycode;
    input.time = static_cast<std::uint32_t>(event.xkey.time);
    input.serial = event.xkey.serial;
    machine_.handle(input);
    return;
  }
  // The opcode tells XInput's generic events from those of other extensions; data is null if the
  // event's body was not fetched.
  if (event.type == GenericEvent && event.xcookie.extension == xinputOpcode_ && event.xcookie.data) {
    if (event.xcookie.evtype == XI_HierarchyChanged) {
      readKeyboards();
      return;
    }
    if (event.xcookie.evtype == XI_KeyPress || event.xcookie.evtype == XI_KeyRelease) {
      // Selected for the keyboards other than XTest's only.
      const auto* key = static_cast<const XIDeviceEvent*>(event.xcookie.data);
      // Serial, repeat flag and test-device mark keep their defaults for this source.
      machine_.handle({.source = X11KeyInput::Source::otherKeyboard,
                       .press = event.xcookie.evtype == XI_KeyPress,
                       .keycode = static_cast<unsigned>(key->detail),
                       .time = static_cast<std::uint32_t>(key->time)});
      return;
    }
    if (event.xcookie.evtype != XI_RawKeyPress && event.xcookie.evtype != XI_RawKeyRelease) return;
    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
    X11KeyInput input;
    input.source = X11KeyInput::Source::raw;
    input.press = event.xcookie.evtype == XI_RawKeyPress;
    input.keycode = static_cast<unsigned>(raw->detail);
    input.time = static_cast<std::uint32_t>(raw->time);
    input.repeatFlag = (raw->flags & XIKeyRepeat) != 0;
    // The events are selected on the masters, so deviceid would name a master; sourceid names the
    // keyboard the key came from.
    input.fromTestDevice =
        std::find(testDevices_.begin(), testDevices_.end(), raw->sourceid) != testDevices_.end();
    input.serial = raw->serial;
    machine_.handle(input);
    return;
  }
  if (event.type == MappingNotify) {
    // Brings Xlib's own cached keymap up to date; a change of the pointer buttons leaves our
    // tables valid.
    XRefreshKeyboardMapping(&event.xmapping);
    if (event.xmapping.request != MappingPointer) keymapChanged_ = true;
    return;
  }
  // All XKB events share one event type, and the kind is in the XKB header.
  if (xkbEventBase_ >= 0 && event.type == xkbEventBase_) {
    const int kind = reinterpret_cast<const XkbAnyEvent*>(&event)->xkb_type;
    if (kind == XkbMapNotify || kind == XkbNewKeyboardNotify) keymapChanged_ = true;
  }
}

TapDecision X11Keyboard::deliver(const KeyEvent& event) {
  // A copy: the callback may remove itself.
  auto callback = callback_;
  return callback ? callback(event) : TapDecision::pass;
}

X11TapMachine::GrabResult X11Keyboard::grabKeyboard(std::uint32_t time) {
  Display* display = connection_.display();
  // The server refuses a time older than the last grab or later than its own clock. A window that
  // is not viewable ends up as failed.
  switch (XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                        time ? time : CurrentTime)) {
    case GrabSuccess:
      return X11TapMachine::GrabResult::success;
    case AlreadyGrabbed:
      return X11TapMachine::GrabResult::alreadyGrabbed;
    case GrabFrozen:
      return X11TapMachine::GrabResult::frozen;
    case GrabInvalidTime:
      return X11TapMachine::GrabResult::invalidTime;
    default:
      return X11TapMachine::GrabResult::failed;
  }
}

std::uint32_t X11Keyboard::serverTime() { return static_cast<std::uint32_t>(connection_.serverTime()); }

void X11Keyboard::ungrabKeyboard(std::uint32_t time) {
  XUngrabKeyboard(connection_.display(), time ? time : CurrentTime);
  // Until this request reaches the server, no other program gets the keyboard back.
  XFlush(connection_.display());
}

unsigned long X11Keyboard::sendKey(unsigned keycode, bool press) {
  Display* display = connection_.display();
  // Taken just before the request, so it is that request's number; events the fake key causes
  // carry this serial or a later one. The request itself may stay buffered until a flush or sync.
  const unsigned long serial = NextRequest(display);
  XTestFakeKeyEvent(display, keycode, press ? True : False, CurrentTime);
  return serial;
}

// Returns once the server has processed all earlier requests, with the events they caused still in
// the queue.
void X11Keyboard::sync() { XSync(connection_.display(), False); }

// One round trip for each call; for several keys, take keysDown() once.
bool X11Keyboard::isKeycodeDown(unsigned keycode) { return keysDown().contains(keycode); }

void X11Keyboard::report(X11TapTrouble trouble) {
  switch (trouble) {
    case X11TapTrouble::keyboardHeldElsewhere:
      logLine("The Vetch key could not take the keyboard: another program holds it (a locked screen or an open menu)");
      return;
  }
}

}  // namespace wf
