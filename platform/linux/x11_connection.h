#pragma once
// Our own Xlib connection to the X server, beside Qt's: the keyboard grab,
// XTest, XInput raw events, the keymap and other windows' properties go
// through it, so none of it disturbs Qt's own event handling.
//
// Its events are read on Qt's event loop: a socket notifier wakes the loop
// when the server writes, and before the loop sleeps the queue is drained
// again, because Xlib may have read events into its queue while waiting for
// a reply. Handlers run in the order events arrive; after each drained
// batch the "drained" handlers run once (for work that a burst of events
// should do only once, such as reading a changed keymap).
//
// X errors never end the process: inside trapErrors they are returned, and
// outside they are logged.
//
// Main thread only; watchEvents needs a QCoreApplication.
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/base/published.h"

struct _XDisplay;
union _XEvent;

namespace wf {

struct X11ConnectionError {
  std::string text;
  std::string description() const { return text; }
};

class X11Connection {
 public:
  // Opens `displayName`, or $DISPLAY when empty.
  [[nodiscard]] static std::expected<std::unique_ptr<X11Connection>, X11ConnectionError> open(
      const std::string& displayName = {});
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  _XDisplay* display() const { return display_; }
  // The display's name as Xlib resolved it (":0").
  std::string displayName() const;
  unsigned long root() const;

  // Reads events on Qt's event loop from now on.
  void watchEvents();
  // Reads and dispatches every event that has arrived.
  void drain();

  Subscription onEvent(std::function<void(_XEvent&)> handler) { return events_.add(std::move(handler)); }
  Subscription onDrained(std::function<void()> handler) { return drained_.add(std::move(handler)); }

  // Adds to the events this connection selects on the root window.
  void selectRootEvents(long mask);

  // Sends `requests`, waits until the server has processed them, and
  // returns the first X error code they caused (0 when none). Requests
  // that wait for a reply report their errors before they return, so for
  // those alone `sync` can be false and the two round trips are saved.
  int trapErrors(const std::function<void()>& requests, bool sync = true);

  unsigned long atom(const char* name);

  // The server's time now, as it stamps events and selection changes (one
  // round trip). A clipboard request stamped earlier than the owner's
  // taking of the clipboard is refused by the owner, and a claim stamped
  // earlier than the last change is ignored by the server.
  unsigned long serverTime();

 private:
  explicit X11Connection(_XDisplay* display);
  struct Loop;

  _XDisplay* display_;
  long rootMask_ = 0;
  unsigned long timeWindow_ = 0;
  bool draining_ = false;
  std::map<std::string, unsigned long, std::less<>> atoms_;
  detail::Slots<_XEvent&> events_;
  detail::Slots<> drained_;
  std::unique_ptr<Loop> loop_;
};

}  // namespace wf
