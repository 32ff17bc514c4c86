#include "tests/desktop/support/xtest_driver.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <vector>

namespace wf::test {

XTestDriver::XTestDriver() : display_(XOpenDisplay(nullptr)) {}

XTestDriver::~XTestDriver() {
  if (display_) XCloseDisplay(display_);
}

void XTestDriver::press(unsigned keycode) {
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XSync(display_, False);
}

void XTestDriver::release(unsigned keycode) {
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  XSync(display_, False);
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
