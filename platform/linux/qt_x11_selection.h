#pragma once
// Qt's own X connection as the clipboard's owner and reader. Qt stamps its
// clipboard requests and claims with the newest server time it has seen in
// an event on that connection. The keyboard reaches us on a connection of
// our own, so after another application's copy Qt's time can lag the
// copy's: the owner then refuses our reads as older than its claim (a
// snapshot reads nothing), and the server ignores our claim as older than
// the last change (our text never reaches the clipboard). Advancing Qt's
// time to the server's before each clipboard operation keeps both right.
//
// Needs Qt on X11 (the xcb platform) for anything to happen; main thread
// only.
#include <cstdint>
#include <cstdlib>
#include <memory>

struct xcb_connection_t;

namespace wf {

struct QtX11Selection {
  // An xcb reply, freed with the C allocator as xcb asks.
  template <class T>
  using Reply = std::unique_ptr<T, decltype(&std::free)>;

  // Qt's connection; null when Qt does not run on X11.
  static xcb_connection_t* connection();

  // The CLIPBOARD selection's atom on Qt's connection; 0 (None) without
  // X11 or when the server does not answer.
  static std::uint32_t clipboardAtom();

  // Moves the time Qt stamps clipboard requests and claims with forward to
  // `serverTime` (never back). Whether Qt took it.
  static bool advanceTime(std::uint32_t serverTime);

  // Whether a window of Qt's connection owns the clipboard (or, with
  // `primary`, the primary selection) on the server now; true without X11,
  // where nothing else can own it.
  static bool ownsSelection(bool primary = false);
};

}  // namespace wf
