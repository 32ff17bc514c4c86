/*
 * Keeps a running total of the XFixes notices the X server sends about one selection. They arrive
 * by two routes: the connection's loop hands events to the subscribed handler, and count() takes
 * out of Xlib's queue those the loop has not read yet. Both test with isNotice() and add to the
 * same count_.
 */
#include "platform/linux/x11_selection_changes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include "platform/linux/x11_connection.h"

namespace wf {

std::unique_ptr<X11SelectionChanges> X11SelectionChanges::watch(X11Connection& connection, const char* selection) {
  Display* display = connection.display();
  int eventBase = 0;
  int errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) return nullptr;
  // The server speaks XFixes to a client only once it has said which
  // version it knows; selection notices came with the first.
  int major = 1;
  int minor = 0;
  if (!XFixesQueryVersion(display, &major, &minor) || major < 1) return nullptr;
  const Atom atom = connection.atom(selection);
  XFixesSelectSelectionInput(display, connection.root(), atom,
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  XFlush(display);
  // An extension's event numbers start at a base the server assigns, so the type to compare with
  // is known only at run time.
  return std::unique_ptr<X11SelectionChanges>(
      new X11SelectionChanges(connection, eventBase + XFixesSelectionNotify, atom));
}

X11SelectionChanges::X11SelectionChanges(X11Connection& connection, int eventType, unsigned long selection)
    : connection_(connection), eventType_(eventType), selection_(selection) {
  // Notices that the connection's loop reads before anyone asks.
  events_ = connection_.onEvent([this](XEvent& event) {
    if (isNotice(&event)) ++count_;
  });
  connection_.watchEvents();
}

X11SelectionChanges::~X11SelectionChanges() {
  // The handler holds this, so it goes before the rest is taken down.
  events_.reset();
  // An empty mask withdraws what watch() asked for.
  XFixesSelectSelectionInput(connection_.display(), connection_.root(), selection_, 0);
  XFlush(connection_.display());
}

bool X11SelectionChanges::isNotice(const void* event) const {
  const auto* notice = static_cast<const XFixesSelectionNotifyEvent*>(event);
  return notice->type == eventType_ && notice->selection == selection_;
}

std::int64_t X11SelectionChanges::count() {
  Display* display = connection_.display();
  // The server's reply comes after every event it sent earlier, so those are in Xlib's queue once
  // this returns. False keeps the queue; True would discard it.
  XSync(display, False);
  XEvent event;
  while (XCheckIfEvent(
      display, &event,
      [](Display*, XEvent* candidate, XPointer self) {
        return reinterpret_cast<const X11SelectionChanges*>(self)->isNotice(candidate) ? True : False;
      },
      reinterpret_cast<XPointer>(this)))
    ++count_;
  return count_;
}

}  // namespace wf
