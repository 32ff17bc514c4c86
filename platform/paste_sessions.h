#pragma once
// The user's clipboard around pastes of our own text. A paste session takes
// a snapshot of every item with every readable type, writes our text, has
// it pasted and then puts the snapshot back: where the clipboard tells when
// the receiving application reads the paste, after its first read plus a
// short grace (it may read another format next), or `fallback` after the
// keystroke when it never reads; elsewhere `fixedDelay` after it. A busy
// application that reads late thus still gets our text, not the user's.
//
// Where reads are reported, a session asked for before the previous one's
// paste was read waits for that read (and its grace), so shortcuts chained
// in one hold each paste their own text, in order.
//
// Sessions overlap when a date key is held until it repeats: the snapshot
// is taken once, while a session's text is still on the clipboard the next
// session takes over its snapshot, and only the newest session restores.
// Nothing is restored once someone else copied after our write (what they
// copied stays: the change count moved and the contents are no longer
// ours; a late notice of a change made before our write moves the count
// alone), and an empty snapshot is never written back (our text
// stays on an empty clipboard). When the clipboard held something but
// none of it could be read (its owner did not answer), our text stays too,
// and the diagnostic sink says so: the user's contents are gone. So it does
// when the snapshot is not whole (its owner stopped answering within the
// session's time, PasteboardReads): a part put back would pass for the
// whole at the next paste (the text comes back, the rich text or the image
// does not), while our text on the clipboard shows at once that the
// contents did not come back.
//
// A session's reads are one action's (its snapshot, its keystroke, its
// check at the end): together they wait at most PasteboardReads::limit.
//
// The same sessions keep any pasteboard: the clipboard, or on X11 the
// primary selection that terminals paste from (a new selection by the
// user counts as someone else's copy).
//
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/main_queue.h"
#include "platform/pasteboard.h"

namespace wf {

class PasteSessions {
 public:
  static constexpr double fixedDelay = 0.1;
  static constexpr double grace = 0.05;
  static constexpr double fallback = 1.0;
  static constexpr std::string_view unreadableClipboardLine =
      "The clipboard's earlier contents could not be read, so the pasted text stays on it";

  // `unreadableLine`: what the diagnostic sink says when the pasteboard's
  // earlier contents could not be read.
  PasteSessions(Pasteboard& pasteboard, MainQueue& mainQueue,
                std::string_view unreadableLine = unreadableClipboardLine)
      : pasteboard_(pasteboard), mainQueue_(mainQueue), unreadableLine_(unreadableLine) {}
  ~PasteSessions();
  PasteSessions(const PasteSessions&) = delete;
  PasteSessions& operator=(const PasteSessions&) = delete;

  // One session: `write` puts our text on the clipboard, `paste` types the
  // paste keystroke. `reads` are the action's (the caller's `paste` hands
  // them to its keystroke; by default the session is an action of its
  // own). Returns at once; the restore follows later.
  void run(std::function<void()> write, std::function<void()> paste, PasteboardReads reads = {});

  // What is kept of the pasteboard to put back: every item with its
  // readable representations, in order, and whether that may be put back
  // (all of it was read, and something was when there was something).
  struct Snapshot {
    std::vector<PasteboardItem> items;
    bool restorable = true;
  };
  static Snapshot snapshot(const Pasteboard& pasteboard, const PasteboardReads& reads);
  static std::vector<PasteboardItem> readable(const std::vector<PasteboardItem>& items);
  // Replaces the pasteboard's contents by the snapshot; an empty snapshot
  // changes nothing, and one that may not be put back changes nothing
  // either: the diagnostic sink then says `unreadableLine`.
  static void restore(const Snapshot& snapshot, Pasteboard& pasteboard, std::string_view unreadableLine);

 private:
  struct Session {
    // The action's reads of the pasteboard.
    PasteboardReads pasteboardReads;
    Snapshot snapshot;
    std::int64_t changeCountAfterWrite = 0;
    std::vector<PasteboardItem> written;  // what our write left on the clipboard
    bool done = false;  // restored, or gave up because someone copied
    bool read = false;  // the receiving application read our text
    WorkItem timer;
    Subscription reads;
  };

  struct Waiting {
    std::function<void()> write;
    std::function<void()> paste;
    PasteboardReads reads;
  };

  void start(const Waiting& run);
  void arm(const std::shared_ptr<Session>& session);
  void finish(const std::shared_ptr<Session>& session);

  Pasteboard& pasteboard_;
  MainQueue& mainQueue_;
  std::string_view unreadableLine_;
  std::shared_ptr<Session> newest_;
  std::deque<Waiting> waiting_;
  Lifetime lifetime_;
};

}  // namespace wf
