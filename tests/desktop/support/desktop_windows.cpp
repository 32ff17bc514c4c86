#include "tests/desktop/support/desktop_windows.h"

#include <QImage>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <functional>

#include "tests/desktop/support/desktop_wait.h"

namespace wf::test {

namespace {

// The 32-bit items of a window's property of that type; none without one.
std::vector<unsigned long> propertyItems(Display* display, unsigned long window, const char* property, Atom ofType) {
  const Atom atom = XInternAtom(display, property, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, atom, 0, 4096, False, ofType, &type, &format, &items, &after, &data) ==
          Success &&
      data && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return values;
}

}  // namespace

std::vector<ShownWindow> shownWindowsOf(Display* display, pid_t pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  std::vector<ShownWindow> shown;
  std::function<void(Window)> visit = [&](Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid)) {
      ShownWindow found{window, 0, 0, attributes.width, attributes.height};
      Window child = 0;
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &found.x, &found.y, &child);
      shown.push_back(found);
    }
    if (data) XFree(data);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) visit(children[i]);
    if (children) XFree(children);
  };
  visit(DefaultRootWindow(display));
  return shown;
}

std::optional<ShownWindow> wholeTrayIconOf(Display* display, pid_t pid) {
  // A tray icon is well under this; the application's other windows are
  // far larger.
  constexpr int largestIcon = 64;
  const Window root = DefaultRootWindow(display);
  const auto holds = [](const ShownWindow& outer, const ShownWindow& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  };
  for (const ShownWindow& icon : shownWindowsOf(display, pid)) {
    if (icon.width > largestIcon || icon.height > largestIcon) continue;
    bool whole = true;
    // Up through the tray host's socket and panel and the window manager's
    // frame to the root window, which is the screen.
    for (Window at = icon.window; whole && at != root;) {
      Window treeRoot = 0;
      Window parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display, at, &treeRoot, &parent, &children, &count) || parent == 0) {
        whole = false;
        break;
      }
      if (children) XFree(children);
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, parent, &attributes)) {
        whole = false;
        break;
      }
      ShownWindow holder{parent, 0, 0, attributes.width, attributes.height};
      Window child = 0;
      XTranslateCoordinates(display, parent, root, 0, 0, &holder.x, &holder.y, &child);
      whole = holds(holder, icon);
      at = parent;
    }
    if (whole) return icon;
  }
  return std::nullopt;
}

std::string windowName(Display* display, unsigned long window) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
          Success &&
      data)
    text.assign(reinterpret_cast<const char*>(data), items);
  if (data) XFree(data);
  return text;
}

bool isShaped(Display* display, unsigned long window) {
  Bool boundingShaped = False;
  Bool clipShaped = False;
  int x = 0, y = 0, xClip = 0, yClip = 0;
  unsigned width = 0, height = 0, widthClip = 0, heightClip = 0;
  if (!XShapeQueryExtents(display, window, &boundingShaped, &x, &y, &width, &height, &clipShaped, &xClip, &yClip,
                          &widthClip, &heightClip))
    return false;
  return boundingShaped == True;
}

bool isDialog(Display* display, unsigned long window) {
  const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  return std::ranges::count(propertyItems(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM), dialog) > 0;
}

std::string pointerShape(Display* display) {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display);
  if (!cursor) return {};
  std::string name = cursor->name ? cursor->name : "";
  XFree(cursor);
  return name;
}

bool isPainted(const QImage& picture) {
  if (picture.isNull()) return false;
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4)
      if (picture.pixel(x, y) != first) return true;
  return false;
}

namespace {

// The window ids of a root property of type WINDOW.
std::vector<unsigned long> rootWindows(Display* display, const char* property) {
  return propertyItems(display, DefaultRootWindow(display), property, XA_WINDOW);
}

}  // namespace

unsigned long activeClientWindow(Display* display) {
  const auto windows = rootWindows(display, "_NET_ACTIVE_WINDOW");
  return windows.empty() ? 0 : windows.front();
}

std::vector<unsigned long> clientStackingOrder(Display* display) {
  return rootWindows(display, "_NET_CLIENT_LIST_STACKING");
}

namespace {

// A request to the window manager about `window`, as a pager or task bar
// (a person's tool) sends it.
void sendToWindowManager(Display* display, unsigned long window, const char* message, long first, long second) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(display, message, False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = first;
  request.xclient.data.l[1] = second;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSync(display, False);
}

}  // namespace

void askWindowManagerToClose(Display* display, unsigned long window) {
  sendToWindowManager(display, window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

void askWindowManagerToActivate(Display* display, unsigned long window) {
  sendToWindowManager(display, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

bool windowManagerCaughtUp(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const Window probe =
      XCreateWindow(display, root, 0, 0, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attributes);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSync(display, False);
  const bool answered = waitFor([&] {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool set = XGetWindowProperty(display, probe, extents, 0, 4, False, AnyPropertyType, &type, &format, &items,
                                        &after, &data) == Success &&
                     type != None;
    if (data) XFree(data);
    return set;
  });
  XDestroyWindow(display, probe);
  XSync(display, False);
  return answered;
}

bool applicationCaughtUp(unsigned long window) {
  // A connection of its own: the root window's notices it selects for the
  // answer stay out of the caller's queue.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, StructureNotifyMask);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // The toolkit answers a ping as it reads it, and hands what it read with
  // it (a pointer's move, a click) to its widgets only after that, in the
  // same turn of its loop: the widgets have them, and what they asked of
  // the server (a pointer's shape) is done, once a second ping, asked
  // after the first answer, is answered too.
  bool answered = true;
  for (int turn = 0; turn < 2 && answered; ++turn) {
    // Told from the window manager's pings by a stamp far beyond the
    // server time of a desktop up for less than 24 days.
    static long asked = 0;
    const long stamp = 0x7f000000L + ++asked;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = stamp;
    request.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &request);
    XSync(display, False);
    answered = waitFor([&] {
      // Other notices of the root window are read and left.
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == stamp)
          return true;
      }
      return false;
    });
  }
  XCloseDisplay(display);
  return answered;
}

bool windowSettled(Display* display, unsigned long window) {
  return applicationCaughtUp(window) && windowManagerCaughtUp(display);
}

}  // namespace wf::test
