#include "widget/ui/desktop_widget_window_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace wf {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name) {
  auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  xcb_atom_t value = reply->atom;
  std::free(reply);
  return value;
}

void setAtoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, const xcb_atom_t* values,
              std::uint32_t count) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32, count, values);
}

// The EWMH properties a window manager reads when the window is mapped.
void setNetWmProperties(xcb_connection_t* connection, xcb_window_t window) {
  // A normal window in the below layer stays above the desktop's own
  // (icons, wallpaper) and below every application; a desktop-type window
  // would sink under a file manager's desktop, and a dock rises above.
  // Qt keeps these states and adds its own when it maps the window.
  const std::array<xcb_atom_t, 4> states{
      atom(connection, "_NET_WM_STATE_BELOW"),
      atom(connection, "_NET_WM_STATE_STICKY"),
      atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
      atom(connection, "_NET_WM_STATE_SKIP_PAGER"),
  };
  setAtoms(connection, window, atom(connection, "_NET_WM_STATE"), states.data(), states.size());
  const xcb_atom_t type = atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
  setAtoms(connection, window, atom(connection, "_NET_WM_WINDOW_TYPE"), &type, 1);
  // Every desktop.
  const std::uint32_t allDesktops = 0xFFFFFFFF;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_DESKTOP"),
                      XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
  xcb_flush(connection);
}

}  // namespace

void applyDesktopWidgetWindowHints(QWidget& window) {
  window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                        Qt::WindowDoesNotAcceptFocus);
  window.setAttribute(Qt::WA_ShowWithoutActivating);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  // Makes the native window now, so its properties are in place before it
  // is mapped.
  const auto id = static_cast<xcb_window_t>(window.winId());
  setNetWmProperties(x11->connection(), id);
}

}  // namespace wf
