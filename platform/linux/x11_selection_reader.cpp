/*
 * Runs selection transfers, each against a single deadline. read() turns the time left into that
 * deadline and charges what was used; transfer() asks for the conversion and follows the answer;
 * next() waits for events of the requestor window; take() reads and deletes the answer property.
 * Successive reads share one window and one property, so a read that ends early must destroy the
 * window before another begins.
 */
#include "platform/linux/x11_selection_reader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/linux/x11_connection.h"

namespace wf {
namespace {

// Where owners put their answers on our window.
constexpr const char* answerProperty = "_WRENFOLD_SELECTION";

// `count` items that Xlib holds as `Held`, each at its own width.
template <class Item, class Held>
std::string itemBytes(const unsigned char* data, unsigned long count) {
  // Xlib keeps a 32-bit item in a long, which is 8 bytes on 64-bit Linux. Two atoms then fill 16
  // bytes of its buffer and come out as 8 here; a plain copy would leave filler between them.
  std::string bytes(count * sizeof(Item), '\0');
  const auto* held = reinterpret_cast<const Held*>(data);
  for (unsigned long i = 0; i < count; ++i) {
    const Item item = Item(held[i]);
    std::memcpy(bytes.data() + i * sizeof(Item), &item, sizeof(Item));
  }
  return bytes;
}

// Xlib runs this while it searches the queue, so it must not call Xlib itself. In a
// SelectionNotify the requestor field lies where xany.window does, so one comparison serves both
// kinds.
Bool isForWindow(Display*, XEvent* event, XPointer window) {
  const bool kind = event->type == SelectionNotify || event->type == PropertyNotify;
  return kind && event->xany.window == *reinterpret_cast<const Window*>(window) ? True : False;
}

}  // namespace

// What take() found. When tooLarge is set, type and bytes are left unset.
struct X11SelectionReader::Property {
  bool exists = false;
  bool tooLarge = false;
  Atom type = None;
  std::string bytes;
};

X11SelectionReader::X11SelectionReader(X11Connection& connection, const Clock& clock)
    : connection_(connection), clock_(clock) {}

X11SelectionReader::~X11SelectionReader() { dropRequestor(); }

unsigned long X11SelectionReader::atom(const char* name) { return connection_.atom(name); }

bool X11SelectionReader::hasOwner(unsigned long selection) {
  return XGetSelectionOwner(connection_.display(), selection) != None;
}

// Made on first use and kept for later reads. Without PropertyChangeMask the server would not
// report the chunks of a large answer; the SelectionNotify needs no mask. The window is never
// mapped.
unsigned long X11SelectionReader::requestor() {
  if (!window_) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(connection_.display(), connection_.root(), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, CWEventMask, &attributes);
  }
  return window_;
}

void X11SelectionReader::dropRequestor() {
  if (!window_) return;
  XDestroyWindow(connection_.display(), window_);
  // Sends the request now; it could otherwise sit in Xlib's buffer until the next one.
  XFlush(connection_.display());
  window_ = 0;
}

X11SelectionReader::Reply X11SelectionReader::read(unsigned long selection, unsigned long target,
                                                   const PasteboardReads& reads, std::size_t limit) {
  if (reads.spent()) return {.outcome = Reply::Outcome::timedOut, .bytes = {}};
  const double started = clock_.steadySeconds();
  // Started at 100.0 with 1.5 s left, the transfer must end by 101.5. If it is answered at 100.4,
  // 0.4 s is charged.
  Reply reply = transfer(selection, target, started + reads.remaining(), limit);
  if (reply.outcome == Reply::Outcome::timedOut) {
    reads.timeOut();
  } else {
    reads.spend(clock_.steadySeconds() - started);
  }
  // The owner may still answer, or go on sending chunks.
  if (reply.outcome == Reply::Outcome::timedOut || reply.outcome == Reply::Outcome::tooLarge) dropRequestor();
  return reply;
}

X11SelectionReader::Reply X11SelectionReader::transfer(unsigned long selection, unsigned long target, double deadline,
                                                       std::size_t limit) {
  using Outcome = Reply::Outcome;
  Display* display = connection_.display();
  const Window window = requestor();
  const Atom property = connection_.atom(answerProperty);
  const Time time = connection_.serverTime();
  // Clears a value left from an earlier read, so that it cannot pass for this answer. The notice
  // this causes is a deletion, which both loops below pass over.
  XDeleteProperty(display, window, property);
  XConvertSelection(display, selection, target, property, window, time);
  XFlush(display);

  // The owner writes its answer before it says so: property changes before
  // the notice are not chunks.
  XEvent event;
  do {
    if (!next(event, deadline)) return {.outcome = Outcome::timedOut, .bytes = {}};
  } while (event.type != SelectionNotify);
  if (event.xselection.property == None) return {.outcome = Outcome::refused, .bytes = {}};

  Property answer = take(limit);
  if (answer.tooLarge) return {.outcome = Outcome::tooLarge, .bytes = {}};
  if (!answer.exists) return {.outcome = Outcome::refused, .bytes = {}};
  if (answer.type != connection_.atom("INCR")) return {.outcome = Outcome::answered, .bytes = std::move(answer.bytes)};

  // In chunks: taking the INCR property asked for the first; each chunk
  // taken asks for the next, and an empty one ends the answer.
  std::string bytes;
  for (;;) {
    if (!next(event, deadline)) return {.outcome = Outcome::timedOut, .bytes = {}};
    // Each deletion by take() is reported here as well, with the state PropertyDelete; only a new
    // value is a chunk.
    if (event.type != PropertyNotify || event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)
      continue;
    // The limit covers all chunks together: with a limit of 100 and 70 bytes held, a chunk of more
    // than 30 is too large.
    Property chunk = take(limit - bytes.size());
    if (chunk.tooLarge) return {.outcome = Outcome::tooLarge, .bytes = {}};
    if (chunk.bytes.empty()) return {.outcome = Outcome::answered, .bytes = std::move(bytes)};
    bytes += chunk.bytes;
  }
}

bool X11SelectionReader::next(XEvent& event, double deadline) {
  Display* display = connection_.display();
  Window window = window_;
  for (;;) {
    // The queue is looked at before the clock, so an event already there is returned even when the
    // deadline has passed.
    if (XCheckIfEvent(display, &event, isForWindow, reinterpret_cast<XPointer>(&window))) return true;
    const double left = deadline - clock_.steadySeconds();
    if (left <= 0) return false;
    pollfd connection{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
    // Rounded up, so that 0.2 ms left waits 1 ms instead of spinning on a zero wait. The 60 s cap
    // keeps the value within an int; a later deadline just takes more rounds.
    const int ready = ::poll(&connection, 1, int(std::ceil(std::min(left, 60.0) * 1000)));
    // A signal is no failure: the loop goes round and works out the time left again.
    if (ready < 0 && errno != EINTR) return false;
    // Into Xlib's queue, where the check above finds it.
    if (ready > 0) XEventsQueued(display, QueuedAfterReading);
  }
}

// Asks twice: first for zero bytes, which leaves the property in place and puts its full size in
// after, then for the whole value with deletion.
X11SelectionReader::Property X11SelectionReader::take(std::size_t limit) {
  Display* display = connection_.display();
  const Atom property = connection_.atom(answerProperty);
  Property result;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Its size first, so that an answer past the limit is never fetched.
  if (XGetWindowProperty(display, window_, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success)
    return result;
  // Xlib may hand over a buffer even for a zero-length read, and the second call overwrites the
  // pointer.
  if (data) XFree(data);
  data = nullptr;
  if (type == None) return result;
  result.exists = true;
  if (after > limit) {
    XDeleteProperty(display, window_, property);
    result.tooLarge = true;
    return result;
  }
  // The length is in 32-bit units, so 10 bytes need (10 + 3) / 4 = 3. It has to cover the whole
  // value, because the server deletes the property only when nothing remains unread.
  if (XGetWindowProperty(display, window_, property, 0, long((after + 3) / 4), True, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success)
    return Property{};
  result.type = type;
  // Xlib hands 16-bit items over as shorts and 32-bit ones as longs.
  if (data && format == 8) result.bytes.assign(reinterpret_cast<const char*>(data), count);
  if (data && format == 16) result.bytes = itemBytes<std::uint16_t, short>(data, count);
  if (data && format == 32) result.bytes = itemBytes<std::uint32_t, long>(data, count);
  if (data) XFree(data);
  return result;
}

std::vector<std::string> X11SelectionReader::atomNames(const std::vector<unsigned long>& atoms) {
  std::vector<std::string> result(atoms.size());
  if (atoms.empty()) return result;
  std::vector<Atom> list(atoms.begin(), atoms.end());
  std::vector<char*> names(atoms.size(), nullptr);
  // One unknown atom raises an X error, which Xlib's default handler would answer by ending the
  // program. Names that were not filled in stay null and are skipped below.
  connection_.trapErrors(
      [&] { XGetAtomNames(connection_.display(), list.data(), int(list.size()), names.data()); });
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i]) {
      result[i] = names[i];
      XFree(names[i]);
    }
  return result;
}

}  // namespace wf
