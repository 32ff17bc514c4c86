/*
 * Looks at each native event before Qt does and calls read_ when a selection request counts as a
 * paste. The cheap checks on event type, listener and selection come first, because the target's
 * name and the focus each cost a round trip to the server. The event is never consumed.
 */
#include "platform/linux/x11_paste_read_filter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <xcb/xcb.h>

#include "platform/linux/qt_x11_selection.h"
#include "platform/linux/x11_rules/x11_clipboard_targets.h"

namespace wf {

bool X11PasteReadFilter::isAvailable() { return QtX11Selection::connection() != nullptr; }

X11PasteReadFilter::X11PasteReadFilter(Reads reads, std::function<bool()> wanted, std::function<void()> read)
    : wanted_(std::move(wanted)), read_(std::move(read)) {
  if (!QtX11Selection::connection()) return;
  // 0 (None) names no selection.
  if (reads == Reads::clipboardAndPrimary) clipboardAtom_ = QtX11Selection::clipboardAtom();
  QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PasteReadFilter::~X11PasteReadFilter() {
  // The application object may already be gone at shutdown.
  if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool X11PasteReadFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks events sent by another client, so it is masked off.
  if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST || !wanted_()) return false;
  const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
  if (request->selection != clipboardAtom_ && request->selection != primaryAtom_) return false;
  xcb_connection_t* connection = QtX11Selection::connection();
  if (!connection) return false;

  std::string target;
  QtX11Selection::Reply<xcb_get_atom_name_reply_t> name(
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, request->target), nullptr), &std::free);
  // The name has no terminating zero, so its length must be given. Without a reply the target
  // stays empty.
  if (name) target.assign(xcb_get_atom_name_name(name.get()), std::size_t(xcb_get_atom_name_name_length(name.get())));
  std::optional<std::uint32_t> focus;
  QtX11Selection::Reply<xcb_get_input_focus_reply_t> focusReply(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
  if (focusReply) focus = focusReply->focus;
  // Ids of one client's resources differ only in these bits, so windows can be compared by client.
  const std::uint32_t mask = xcb_get_setup(connection)->resource_id_mask;

  if (X11ClipboardTargets::isPasteRead(target, request->requestor, focus, mask)) read_();
  return false;
}

}  // namespace wf
