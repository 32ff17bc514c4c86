#pragma once
// How often a selection (the clipboard, the primary selection) has changed
// hands, as the X server tells our own connection (XFixes): each claim,
// ours and other programs' alike, and each owner that went away.
//
// Qt hears of another program's copy only when its own event queue gets
// there, which under load can be after a shortcut key the person pressed
// later: a copy made just before Vetch+C would then seem made by the
// shortcut's own copy. count() asks the server first, so it includes every
// change the server made before the call; it takes those notices out of
// the queue ahead of the other events, which keep their order.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "platform/base/published.h"

namespace wf {

class X11Connection;

class X11SelectionChanges {
 public:
  // `selection`: the selection's atom name ("CLIPBOARD", "PRIMARY"). Null
  // when the server lacks XFixes.
  static std::unique_ptr<X11SelectionChanges> watch(X11Connection& connection, const char* selection);
  ~X11SelectionChanges();
  X11SelectionChanges(const X11SelectionChanges&) = delete;
  X11SelectionChanges& operator=(const X11SelectionChanges&) = delete;

  // One round trip.
  std::int64_t count();

 private:
  X11SelectionChanges(X11Connection& connection, int eventType, unsigned long selection);
  bool isNotice(const void* event) const;

  X11Connection& connection_;
  int eventType_;
  unsigned long selection_;
  std::int64_t count_ = 0;
  Subscription events_;
};

}  // namespace wf
