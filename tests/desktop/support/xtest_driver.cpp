/*
 * Feeds key, button and motion events to the X server. press() and release() go through send() and
 * keep held_ in step with the keys that are down; tap() and chord() build on them, and the
 * destructor lets go of the rest. Xlib only queues most requests, so the methods that send events,
 * grab or set the focus end with XSync. Check connected() first, as the other calls use display_
 * untested.
 */
#include "tests/desktop/support/xtest_driver.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <string>
#include <vector>

namespace wf::test {

XTestDriver::XTestDriver(Keyboard keyboard) : display_(XOpenDisplay(nullptr)) {
  // For Keyboard::xtest device_ stays null, which is what makes send() take the plain XTest call.
  if (!display_ || keyboard == Keyboard::xtest) return;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
  for (int i = 0; i < count && !device_; ++i) {
    const std::string name = devices[i].name;
    // XTest's own keyboard is listed as a slave too, so it is passed over by name.
    if (devices[i].use == XISlaveKeyboard && name.find("XTEST") == std::string::npos)
      device_ = XOpenDevice(display_, static_cast<XID>(devices[i].deviceid));
  }
  XIFreeDeviceInfo(devices);
  // Without a device send() would quietly type on XTest's shared keyboard, so the connection is
  // given up and connected() says false.
  if (!device_) {
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

XTestDriver::~XTestDriver() {
  if (!display_) return;
  // Walks a copy, because release() erases from held_ and would invalidate the loop's iterator.
  for (unsigned keycode : std::set<unsigned>(held_)) release(keycode);
  XUngrabKeyboard(display_, CurrentTime);
  if (device_) XCloseDevice(display_, static_cast<XDevice*>(device_));
  XCloseDisplay(display_);
}

void XTestDriver::send(unsigned keycode, bool press) {
  if (device_)
    XTestFakeDeviceKeyEvent(display_, static_cast<XDevice*>(device_), keycode, press ? True : False, nullptr, 0, CurrentTime);
  else
    XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
  XSync(display_, False);
}

void XTestDriver::press(unsigned keycode) {
  send(keycode, true);
  held_.insert(keycode);
}

void XTestDriver::release(unsigned keycode) {
  send(keycode, false);
  held_.erase(keycode);
}

void XTestDriver::tap(unsigned keycode) {
  press(keycode);
  release(keycode);
}

void XTestDriver::chord(std::initializer_list<unsigned> keycodes) {
  for (unsigned keycode : keycodes) press(keycode);
  std::vector<unsigned> reversed(keycodes);
  // For {37, 55} the order is 37 down, 55 down, 55 up, 37 up, so a modifier given first covers the
  // whole stroke.
  for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) release(*it);
}

unsigned XTestDriver::keycodeOf(std::uint32_t keysym) { return XKeysymToKeycode(display_, keysym); }

void XTestDriver::focus(unsigned long window) {
  XRaiseWindow(display_, window);
  // The window must be viewable by now, or the server answers with a BadMatch error.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

bool XTestDriver::capsLockIsOn() {
  XkbStateRec state{};
  XkbGetState(display_, XkbUseCoreKbd, &state);
  // locked_mods leaves out modifiers that are merely held down.
  return (state.locked_mods & LockMask) != 0;
}

unsigned long XTestDriver::focusedWindow() {
  Window focused = 0;
  int revertTo = 0;
  XGetInputFocus(display_, &focused, &revertTo);
  return focused;
}

void XTestDriver::doubleClick(int x, int y) { clicks(x, y, 2); }

void XTestDriver::click(int x, int y) { clicks(x, y, 1); }

void XTestDriver::movePointer(int x, int y) {
  // Screen -1 means the screen the pointer is on.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

void XTestDriver::scrollDown(int x, int y, int notches) {
  // The wheel's notches towards the person are button 5's presses.
  constexpr unsigned wheelDown = 5;
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  for (int i = 0; i < notches; ++i) {
    XTestFakeButtonEvent(display_, wheelDown, True, CurrentTime);
    XTestFakeButtonEvent(display_, wheelDown, False, CurrentTime);
  }
  XSync(display_, False);
}

void XTestDriver::clicks(int x, int y, int count) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  // Nothing waits between the rounds, so two of them come close enough together to make a double
  // click.
  for (int i = 0; i < count; ++i) {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  }
  XSync(display_, False);
}

void XTestDriver::grabKey(unsigned keycode) {
  // AnyModifier takes the key whatever modifiers are down; if another client already holds such a
  // grab, the server reports BadAccess.
  XGrabKey(display_, static_cast<int>(keycode), AnyModifier, DefaultRootWindow(display_), False, GrabModeAsync,
           GrabModeAsync);
  XSync(display_, False);
}

void XTestDriver::ungrabKey(unsigned keycode) {
  XUngrabKey(display_, static_cast<int>(keycode), AnyModifier, DefaultRootWindow(display_));
  XSync(display_, False);
}

bool XTestDriver::grabKeyboard() {
  const int result =
      XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XSync(display_, False);
  // False when another client has the keyboard grabbed, for instance.
  return result == GrabSuccess;
}

void XTestDriver::ungrabKeyboard() {
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);
}

}  // namespace wf::test
