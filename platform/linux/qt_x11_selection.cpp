/*
 * Works on Qt's own xcb connection, looked up anew on each call, with no state kept between calls.
 * Without that connection each function takes an early way out. The selection queries wait for the
 * server's reply, so each costs a round trip.
 */
#include "platform/linux/qt_x11_selection.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

namespace wf {

xcb_connection_t* QtX11Selection::connection() {
  // qGuiApp is null until the application object exists, and the interface is null on other
  // platforms.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

std::uint32_t QtX11Selection::clipboardAtom() {
  xcb_connection_t* c = connection();
  if (!c) return XCB_NONE;
  // The 0 has the server create the atom if it is missing; 9 is the name's length.
  Reply<xcb_intern_atom_reply_t> clipboard(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr),
                                           &std::free);
  return clipboard ? clipboard->atom : xcb_atom_t(XCB_NONE);
}

bool QtX11Selection::advanceTime(std::uint32_t serverTime) {
  if (!connection()) return false;
  auto* native = QGuiApplication::platformNativeInterface();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!native || !screen) return false;
  // The xcb platform's own setter; it keeps the newer of the two times.
  using SetTime = void (*)(QScreen*, xcb_timestamp_t);
  // The platform hands every screen function out under one generic type.
  auto setTime = reinterpret_cast<SetTime>(
      reinterpret_cast<void (*)()>(native->nativeResourceFunctionForScreen("setapptime")));
  if (!setTime) return false;
  setTime(screen, serverTime);
  return true;
}

bool QtX11Selection::ownsSelection(bool primary) {
  xcb_connection_t* c = connection();
  if (!c) return true;
  const xcb_atom_t selection = primary ? xcb_atom_t(XCB_ATOM_PRIMARY) : clipboardAtom();
  if (selection == XCB_NONE) return false;
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
  if (!owner || owner->owner == XCB_NONE) return false;
  // Every window of one client carries its resource base.
  const xcb_setup_t* setup = xcb_get_setup(c);
  // With base 0x2c00000 and mask 0x1fffff, owner 0x2c00007 reduces to 0x2c00000 and matches; a
  // window of another client leaves a different base.
  return (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

}  // namespace wf
