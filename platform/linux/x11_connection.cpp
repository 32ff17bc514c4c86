// Qt first: Xlib defines macros (None, Bool, Status) that Qt's headers use
// as names.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/linux/x11_connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <set>

#include "platform/base/diagnostics.h"

namespace wf {
namespace {

// Xlib's error handler is one for the whole process. Ours answers for our
// connections (into the running trap, or into the log) and hands every
// other connection's errors to the handler that was there before (Qt's).
// Qt sets its own when its application starts, so ours is put back at
// every trap.
Display* trappedDisplay = nullptr;
int trappedError = 0;
std::set<Display*> ourDisplays;
int (*foreignHandler)(Display*, XErrorEvent*) = nullptr;

int handleError(Display* display, XErrorEvent* error) {
  if (display == trappedDisplay) {
    if (trappedError == 0) trappedError = error->error_code;
    return 0;
  }
  if (ourDisplays.contains(display)) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    logLine(std::string("X11 error: ") + text + " (request " + std::to_string(error->request_code) + ")");
    return 0;
  }
  return foreignHandler ? foreignHandler(display, error) : 0;
}

void installErrorHandler() {
  auto previous = XSetErrorHandler(handleError);
  if (previous != handleError) foreignHandler = previous;
}

}  // namespace

struct X11Connection::Loop {
  std::unique_ptr<QSocketNotifier> notifier;
  QMetaObject::Connection aboutToBlock;
  ~Loop() { QObject::disconnect(aboutToBlock); }
};

std::expected<std::unique_ptr<X11Connection>, X11ConnectionError> X11Connection::open(const std::string& displayName) {
  const char* name = displayName.empty() ? nullptr : displayName.c_str();
  if (!name && !std::getenv("DISPLAY")) return std::unexpected(X11ConnectionError{"DISPLAY is not set"});
  Display* display = XOpenDisplay(name);
  if (!display) {
    return std::unexpected(
        X11ConnectionError{"the X11 display " + std::string(XDisplayName(name)) + " cannot be opened"});
  }
  return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display) : display_(display) {
  ourDisplays.insert(display);
  installErrorHandler();
}

X11Connection::~X11Connection() {
  loop_.reset();
  if (timeWindow_) XDestroyWindow(display_, timeWindow_);
  XCloseDisplay(display_);
  ourDisplays.erase(display_);
  if (ourDisplays.empty()) {
    XSetErrorHandler(foreignHandler);
    foreignHandler = nullptr;
  }
}

std::string X11Connection::displayName() const { return DisplayString(display_); }

unsigned long X11Connection::root() const { return DefaultRootWindow(display_); }

void X11Connection::watchEvents() {
  if (loop_) return;
  loop_ = std::make_unique<Loop>();
  loop_->notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
  QObject::connect(loop_->notifier.get(), &QSocketNotifier::activated, loop_->notifier.get(), [this] { drain(); });
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    loop_->aboutToBlock = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
      // Requests still in Xlib's buffer, and events Xlib already read
      // while waiting for a reply: the socket stays quiet for both.
      XFlush(display_);
      if (XEventsQueued(display_, QueuedAlready) > 0) drain();
    });
  }
}

void X11Connection::drain() {
  if (draining_) return;
  draining_ = true;
  bool any = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    any = true;
    const bool hasData = event.type == GenericEvent && XGetEventData(display_, &event.xcookie);
    events_.emit(event);
    if (hasData) XFreeEventData(display_, &event.xcookie);
  }
  draining_ = false;
  if (any) drained_.emit();
}

void X11Connection::selectRootEvents(long mask) {
  if ((rootMask_ | mask) == rootMask_) return;
  rootMask_ |= mask;
  XSelectInput(display_, root(), rootMask_);
  XFlush(display_);
}

int X11Connection::trapErrors(const std::function<void()>& requests, bool sync) {
  // Errors of earlier requests belong to them, not to this trap.
  if (sync) XSync(display_, False);
  installErrorHandler();
  Display* outerDisplay = trappedDisplay;
  const int outerError = trappedError;
  trappedDisplay = display_;
  trappedError = 0;
  requests();
  if (sync) XSync(display_, False);
  const int error = trappedError;
  trappedDisplay = outerDisplay;
  trappedError = outerError;
  return error;
}

unsigned long X11Connection::atom(const char* name) {
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  Atom value = XInternAtom(display_, name, False);
  atoms_.emplace(name, value);
  return value;
}

unsigned long X11Connection::serverTime() {
  if (!timeWindow_) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    timeWindow_ = XCreateWindow(display_, root(), -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                CWEventMask, &attributes);
  }
  // Appending nothing to a property changes nothing, and the server still
  // reports the change with its time. Only that event is taken from the
  // queue; the others stay for the next drain.
  XChangeProperty(display_, timeWindow_, atom("_WRENFOLD_SERVER_TIME"), XA_INTEGER, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  XIfEvent(
      display_, &event,
      [](Display*, XEvent* candidate, XPointer window) {
        return candidate->type == PropertyNotify && candidate->xproperty.window == *reinterpret_cast<Window*>(window)
                   ? True
                   : False;
      },
      reinterpret_cast<XPointer>(&timeWindow_));
  return event.xproperty.time;
}

}  // namespace wf
