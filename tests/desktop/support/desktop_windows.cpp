#include "tests/desktop/support/desktop_windows.h"

#include <QImage>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <functional>

namespace wf::test {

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

bool isPainted(const QImage& picture) {
  if (picture.isNull()) return false;
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4)
      if (picture.pixel(x, y) != first) return true;
  return false;
}

}  // namespace wf::test
