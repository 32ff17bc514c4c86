#pragma once
// Types as a person would, through XTest on a connection of its own (so the
// events are another client's, as a keyboard's are): physical key codes,
// in particular 66, the Caps Lock key, so the remap is exercised. Each call
// returns once the server has processed it. Keys still held when it goes
// are released, so one case cannot leave a key down for the next.
#include <cstdint>
#include <initializer_list>
#include <set>

struct _XDisplay;

namespace wf::test {

class XTestDriver {
 public:
  static constexpr unsigned capsLock = 66;

  // Which keyboard the keys come from: XTest's own, which every XTest
  // client shares, or the X server's keyboard (Xvfb's, which nothing else
  // types on), as a person's physical keyboard beside XTest.
  enum class Keyboard { xtest, server };

  explicit XTestDriver(Keyboard keyboard = Keyboard::xtest);
  ~XTestDriver();
  XTestDriver(const XTestDriver&) = delete;
  XTestDriver& operator=(const XTestDriver&) = delete;

  bool connected() const { return display_ != nullptr; }
  void press(unsigned keycode);
  void release(unsigned keycode);
  void tap(unsigned keycode);
  // Presses in order, releases in reverse order.
  void chord(std::initializer_list<unsigned> keycodes);
  // The keycode that produces `keysym` now (0 when none does).
  unsigned keycodeOf(std::uint32_t keysym);
  // Gives `window` the input focus (what a click does without a window
  // manager).
  void focus(unsigned long window);
  // Whether the Caps Lock lock is on (the lock modifier is locked).
  bool capsLockIsOn();
  // The window that has the input focus now.
  unsigned long focusedWindow();
  // Moves the pointer and double-clicks the first button there (selects a
  // word).
  void doubleClick(int x, int y);
  // Moves the pointer and clicks the first button there.
  void click(int x, int y);
  // Moves the pointer there, without a click.
  void movePointer(int x, int y);
  // Moves the pointer and turns the wheel `notches` towards the person
  // (the page moves up, showing what lies below).
  void scrollDown(int x, int y, int notches);
  // Grabs one key for this client (as a second instance would).
  void grabKey(unsigned keycode);
  void ungrabKey(unsigned keycode);
  // Grabs the whole keyboard, as a locked screen or an open menu does.
  bool grabKeyboard();
  void ungrabKeyboard();
  _XDisplay* display() const { return display_; }

 private:
  void clicks(int x, int y, int count);
  void send(unsigned keycode, bool press);
  _XDisplay* display_;
  void* device_ = nullptr;  // the server's keyboard (an XDevice), when keys come from it
  std::set<unsigned> held_;
};

}  // namespace wf::test
