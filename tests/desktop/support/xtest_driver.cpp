#include "tests/desktop/support/xtest_driver.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <vector>

namespace wf::test {

XTestDriver::XTestDriver() : display_(XOpenDisplay(nullptr)) {}

XTestDriver::~XTestDriver() {
  if (!display_) return;
  for (unsigned keycode : std::set<unsigned>(held_)) release(keycode);
  XUngrabKeyboard(display_, CurrentTime);
  XCloseDisplay(display_);
}

void XTestDriver::press(unsigned keycode) {
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XSync(display_, False);
  held_.insert(keycode);
}

void XTestDriver::release(unsigned keycode) {
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  XSync(display_, False);
  held_.erase(keycode);
}

void XTestDriver::tap(unsigned keycode) {
  press(keycode);
  release(keycode);
}

void XTestDriver::chord(std::initializer_list<unsigned> keycodes) {
  for (unsigned keycode : keycodes) press(keycode);
  std::vector<unsigned> reversed(keycodes);
  for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) release(*it);
}

unsigned XTestDriver::keycodeOf(std::uint32_t keysym) { return XKeysymToKeycode(display_, keysym); }

void XTestDriver::focus(unsigned long window) {
  XRaiseWindow(display_, window);
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

unsigned long XTestDriver::focusedWindow() {
  Window focused = 0;
  int revertTo = 0;
  XGetInputFocus(display_, &focused, &revertTo);
  return focused;
}

void XTestDriver::doubleClick(int x, int y) { clicks(x, y, 2); }

void XTestDriver::click(int x, int y) { clicks(x, y, 1); }

void XTestDriver::clicks(int x, int y, int count) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  for (int i = 0; i < count; ++i) {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  }
  XSync(display_, False);
}

void XTestDriver::grabKey(unsigned keycode) {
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
  return result == GrabSuccess;
}

void XTestDriver::ungrabKeyboard() {
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);
}

}  // namespace wf::test
