/*
 * Finds out about other programs' windows by asking the X server: which is active, which one
 * belongs to an application, and its names, title and process. Such a window can vanish between
 * two requests, so property, tree and attribute lookups run under trapErrors() and a failure
 * becomes an absent value. client() puts the parts together: applicationWindow() settles on a
 * window that has WM_CLASS, and the property readers and processOf() describe it. facts() collects
 * the raw state from which FrontmostWindow decides.
 */
#include "platform/linux/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

namespace wf {
namespace {

// Windows between a focused child and the root, and children searched
// below a frame: a real desktop nests a few levels at most.
constexpr int depthLimit = 16;

// A property as read: 8-bit data as bytes, 32-bit items (Xlib hands them as
// longs) as numbers.
struct Property {
  // Bits per item as the server reports them, which decides the member that is filled: 8 fills
  // bytes, 32 fills items, and 16 fills neither.
  int format = 0;
  std::string bytes;
  std::vector<unsigned long> items;
};

// Absent when the window is gone or has no such property of that type.
std::optional<Property> readProperty(X11Connection& connection, unsigned long window, const char* name,
                                     Atom type) {
  Display* display = connection.display();
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Starts as a failure, so only a call that ran to its end counts as a success.
  int status = BadImplementation;
  const int error = connection.trapErrors(
      [&] {
        // The length is in 32-bit units: at most 16384 bytes, or 4096 windows of a list, are read,
        // and a longer value is cut there.
        status = XGetWindowProperty(display, window, connection.atom(name), 0, 4096, False, type, &actualType, &format,
                                    &count, &after, &data);
      },
      false);
  std::optional<Property> property;
  // data stays null when the window lacks the property; a property that is there but empty still
  // gets a buffer and counts as present.
  if (error == 0 && status == Success && data) {
    property.emplace();
    property->format = format;
    if (format == 8) property->bytes.assign(reinterpret_cast<const char*>(data), count);
    if (format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      property->items.assign(items, items + count);
    }
  }
  if (data) XFree(data);
  return property;
}

struct Tree {
  unsigned long parent = 0;
  std::vector<unsigned long> children;
};

std::optional<Tree> treeOf(X11Connection& connection, unsigned long window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Status status = 0;
  const int error = connection.trapErrors(
      [&] { status = XQueryTree(connection.display(), window, &root, &parent, &children, &count); }, false);
  std::optional<Tree> tree;
  // A window without children gives a null pointer and a count of 0, which makes an empty list.
  // The root's parent is 0.
  if (error == 0 && status != 0) tree = Tree{parent, std::vector<unsigned long>(children, children + count)};
  if (children) XFree(children);
  return tree;
}

}  // namespace

// Nothing means the property could not be read; an empty list means it is there but holds no
// 32-bit items. The type is not checked, so this also serves for numbers such as _NET_WM_PID.
std::optional<std::vector<unsigned long>> X11Windows::windowsProperty(unsigned long window, const char* name) {
  auto property = readProperty(connection_, window, name, AnyPropertyType);
  if (!property) return std::nullopt;
  if (property->format != 32) return std::vector<unsigned long>{};
  return std::move(property->items);
}

std::optional<std::string> X11Windows::textProperty(unsigned long window, const char* name, const char* type) {
  auto property = readProperty(connection_, window, name, connection_.atom(type));
  if (!property || property->format != 8) return std::nullopt;
  return std::move(property->bytes);
}

bool X11Windows::exists(unsigned long window) {
  // 0 is None, which is no window; asking the server about it would only raise an error.
  if (window == 0) return false;
  XWindowAttributes attributes;
  Status status = 0;
  const int error = connection_.trapErrors(
      [&] { status = XGetWindowAttributes(connection_.display(), window, &attributes); }, false);
  return error == 0 && status != 0;
}

FrontmostWindow::Facts X11Windows::facts() {
  FrontmostWindow::Facts facts;
  facts.root = connection_.root();
  auto first = [](const std::optional<std::vector<unsigned long>>& values) -> std::optional<std::uint32_t> {
    if (!values || values->empty()) return std::nullopt;
    // X ids are 32-bit values that Xlib widens to a long, so the cast loses nothing.
    return static_cast<std::uint32_t>(values->front());
  };
  facts.checkWindow = first(windowsProperty(facts.root, "_NET_SUPPORTING_WM_CHECK"));
  // A window manager that has gone can leave its property on the root, naming a window that is
  // gone or whose id was reused. A running one's check window carries the same property with its
  // own id, so both values are gathered for the test below.
  if (facts.checkWindow && *facts.checkWindow != 0)
    facts.checkWindowNamesItself = first(windowsProperty(*facts.checkWindow, "_NET_SUPPORTING_WM_CHECK"));
  if (FrontmostWindow::windowManagerIsLive(facts)) {
    // Read only under a live manager, since the value could otherwise be a leftover. Even then the
    // window may just have closed, hence the separate check that it exists.
    facts.activeWindow = first(windowsProperty(facts.root, "_NET_ACTIVE_WINDOW"));
    facts.activeWindowExists = facts.activeWindow && exists(*facts.activeWindow);
  }
  Window focus = None;
  int revert = 0;
  XGetInputFocus(connection_.display(), &focus, &revert);
  // This can be None (0) or PointerRoot (1) instead of a window, and is passed on as it came.
  facts.focus = static_cast<std::uint32_t>(focus);
  return facts;
}

// Gives 0 both when the property is missing and when it is empty. Unlike facts(), it checks
// neither that the manager is live nor that the window exists.
unsigned long X11Windows::activeWindowProperty() {
  auto values = windowsProperty(connection_.root(), "_NET_ACTIVE_WINDOW");
  return values && !values->empty() ? values->front() : 0;
}

std::vector<unsigned long> X11Windows::clientList() {
  return windowsProperty(connection_.root(), "_NET_CLIENT_LIST").value_or(std::vector<unsigned long>{});
}

// WM_CLASS marks the window an application made for itself, so the search first climbs from the
// given window and then, if no ancestor has it, goes down from the topmost one reached. It gives
// up if a window vanishes during the climb.
std::optional<unsigned long> X11Windows::applicationWindow(unsigned long window) {
  const unsigned long root = connection_.root();
  auto hasClass = [&](unsigned long w) { return textProperty(w, "WM_CLASS", "STRING").has_value(); };
  // Up from a focused child (toolkits focus windows inside their own).
  unsigned long current = window;
  for (int depth = 0; depth < depthLimit && current != 0 && current != root; ++depth) {
    if (hasClass(current)) return current;
    auto tree = treeOf(connection_, current);
    if (!tree) return std::nullopt;
    // Stops with current still at the child of the root, normally the manager's frame, where the
    // downward search starts.
    if (tree->parent == root || tree->parent == 0) break;
    current = tree->parent;
  }
  // Down from a window manager's frame to the window it manages.
  std::vector<unsigned long> level = {current};
  // Searches level by level, so a window nearer the frame is found before a deeper one. A window
  // that vanishes adds no children and the search goes on.
  for (int depth = 0; depth < depthLimit && !level.empty(); ++depth) {
    std::vector<unsigned long> next;
    for (unsigned long w : level) {
      if (hasClass(w)) return w;
      if (auto tree = treeOf(connection_, w)) next.insert(next.end(), tree->children.begin(), tree->children.end());
    }
    level = std::move(next);
  }
  return std::nullopt;
}

pid_t X11Windows::processOf(unsigned long window) {
  // The client sets this property itself, so it is taken as given and the server is not asked.
  if (auto pid = windowsProperty(window, "_NET_WM_PID"); pid && !pid->empty()) return static_cast<pid_t>(pid->front());
  // The X server knows the process of a local client even when the window
  // does not say.
  XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* values = nullptr;
  pid_t pid = 0;
  int status = BadImplementation;
  if (connection_.trapErrors(
          [&] { status = XResQueryClientIds(connection_.display(), 1, &spec, &count, &values); }, false) == 0 &&
      status == Success) {
    // XResGetClientPid() gives -1 for a value that holds no process id, so the loop runs on to the
    // first positive one.
    for (long i = 0; i < count && pid <= 0; ++i) pid = XResGetClientPid(&values[i]);
    XResClientIdsDestroy(count, values);
  }
  return pid > 0 ? pid : 0;
}

std::optional<X11Windows::Client> X11Windows::client(unsigned long window) {
  auto application = applicationWindow(window);
  if (!application) return std::nullopt;
  Client client;
  client.window = *application;
  // The window can go after it was found; the names then stay empty and the client is still
  // returned.
  if (auto wmClass = textProperty(*application, "WM_CLASS", "STRING")) {
    // Two strings, each ended by a NUL: instance, then class.
    auto split = wmClass->find('\0');
    // For "xterm\0XTerm\0" split is 5: the instance is "xterm", rest is "XTerm\0" and the class is
    // "XTerm". Without a NUL the whole value is the instance and the class stays empty.
    client.instanceName = wmClass->substr(0, split);
    if (split != std::string::npos) {
      std::string rest = wmClass->substr(split + 1);
      client.windowClass = rest.substr(0, rest.find('\0'));
    }
  }
  // value_or() works out its argument first, so WM_NAME is requested even when _NET_WM_NAME is
  // there.
  client.title = textProperty(*application, "_NET_WM_NAME", "UTF8_STRING")
                     .value_or(textProperty(*application, "WM_NAME", "STRING").value_or(""));
  client.pid = processOf(*application);
  return client;
}

std::optional<X11Windows::Client> X11Windows::frontmostClient() {
  auto window = frontmostWindow();
  if (!window) return std::nullopt;
  return client(*window);
}

bool X11Windows::activate(unsigned long window) {
  Display* display = connection_.display();
  if (!exists(window)) return false;
  if (windowManagerIsLive()) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = connection_.atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    // Source 2: a pager acting for the user, which managers honour
    // without their focus-stealing prevention.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // The manager listens on the root with these masks, so the message goes there and names its
    // window inside the event.
    XSendEvent(display, connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    // Says that the request was sent, not that the manager granted it.
    return true;
  }
  // With no manager to ask, the window is raised and focused directly. Focusing a window that is
  // not viewable is an X error, which makes the result false.
  return connection_.trapErrors([&] {
           XRaiseWindow(display, window);
           XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
         }) == 0;
}

}  // namespace wf
