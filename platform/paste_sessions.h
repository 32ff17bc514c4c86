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
// and the diagnostic sink says so: the user's contents are gone.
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
  // paste keystroke. Returns at once; the restore follows later.
  void run(std::function<void()> write, std::function<void()> paste);

  // Every item with its readable representations, in order.
  static std::vector<PasteboardItem> snapshot(const Pasteboard& pasteboard);
  static std::vector<PasteboardItem> readable(const std::vector<PasteboardItem>& items);
  // Replaces the clipboard's contents by the snapshot; an empty snapshot
  // changes nothing.
  static void restore(const std::vector<PasteboardItem>& snapshot, Pasteboard& pasteboard);

 private:
  struct Session {
    std::vector<PasteboardItem> snapshot;
    // The clipboard held items, and none could be read.
    bool unreadable = false;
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
  };

  void start(const std::function<void()>& write, const std::function<void()>& paste);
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
