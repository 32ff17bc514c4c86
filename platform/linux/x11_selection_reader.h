#pragma once
// Reads what another program holds in a selection (the clipboard, the
// primary selection) over our own X connection, as any X11 client asks
// for it: a conversion to a window of ours, the owner's answer in a
// property of that window, a large answer in chunks (INCR). Qt's clipboard
// waits up to 5 s for each answer and again for each chunk, however many
// the owner lists or trickles; here every read waits only as long as the
// action's reads (PasteboardReads) still may, all of its chunks included,
// and is charged what it waited.
//
// A request left unanswered goes with the window it was made to: the next
// read makes a new one, so a late answer, or chunks still trickling in,
// reach nobody. Requests carry the server's time, which owners check
// against their claim. Events of other windows that arrive meanwhile stay
// queued for the connection's own handlers.
//
// Main thread only.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/pasteboard_reads.h"

union _XEvent;

namespace wf {

class X11Connection;

class X11SelectionReader {
 public:
  X11SelectionReader(X11Connection& connection, const Clock& clock);
  ~X11SelectionReader();
  X11SelectionReader(const X11SelectionReader&) = delete;
  X11SelectionReader& operator=(const X11SelectionReader&) = delete;

  struct Reply {
    enum class Outcome {
      answered,
      refused,   // the owner said it cannot give the target, or nobody owns it
      timedOut,  // no whole answer within the reads' time (nothing was asked when none was left)
      tooLarge,  // more than the read keeps
    };
    Outcome outcome = Outcome::refused;
    // The value: 8-bit data as it came, 16- and 32-bit items in this
    // machine's byte order at 2 and 4 bytes each.
    std::string bytes;
  };

  // An atom of the connection, by name ("CLIPBOARD", "TARGETS").
  unsigned long atom(const char* name);
  // Whether a window owns `selection` now.
  bool hasOwner(unsigned long selection);
  // Asks the owner of `selection` for `target`, keeping at most `limit`
  // bytes of the answer.
  Reply read(unsigned long selection, unsigned long target, const PasteboardReads& reads, std::size_t limit);
  // The names of `atoms`, in one exchange; an atom the server does not
  // know has an empty name.
  std::vector<std::string> atomNames(const std::vector<unsigned long>& atoms);

 private:
  struct Property;
  Reply transfer(unsigned long selection, unsigned long target, double deadline, std::size_t limit);
  // The next event for the requestor window, waiting until `deadline` on
  // the steady clock; false when it passed first.
  bool next(_XEvent& event, double deadline);
  // Reads the property and deletes it (which, during a transfer in
  // chunks, asks for the next).
  Property take(std::size_t limit);
  unsigned long requestor();
  void dropRequestor();

  X11Connection& connection_;
  const Clock& clock_;
  unsigned long window_ = 0;
};

}  // namespace wf
