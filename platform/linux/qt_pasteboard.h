#pragma once
// The desktop clipboard through Qt. The clipboard holds one item, so
// several items written at once are merged into it (for a type several of
// them carry, the first item's bytes win, as readers of the first item
// would see). The change count moves each time Qt reports the clipboard's
// data changed: our own writes and clears, and other applications' copies
// (which arrive through the event loop; on X11 a new owner counts even
// when it copied the same text again).
//
// Given the X server's own count of the selection's changes
// (X11SelectionChanges), that is the change count instead: Qt's signal can
// come after a key pressed later than the copy it reports.
//
// On X11 the formats an owner lists include the protocol's own targets
// (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS...); they are no data, so
// snapshots leave them out and they are never written back. A type the
// owner lists but whose bytes never arrive (it did not answer in time)
// reads as unreadable, not as empty. Paste reads are reported
// (X11PasteReadFilter).
//
// Given a reader of other programs' selections (X11SelectionReader), what
// another program holds is read through it, within the action's reads,
// with the formats and bytes Qt's clipboard would give
// (X11SelectionMimeData); what we hold ourselves is read from Qt, which
// asks nobody. Without one (not X11) Qt reads everything, and nothing
// bounds its waits. A write onto another program's contents starts from
// nothing (adding to them would mean reading them first); after a clear,
// as every writer here does, that is no difference.
//
// On X11 a second one keeps the primary selection, which terminals copy
// from and paste with Shift-Insert: its change count moves when anyone
// selects, and only reads of the primary selection are its paste reads.
// The clipboard's paste reads count reads of the primary selection too: a
// terminal takes the text we put on the clipboard from there.
//
// Given the server's time, every read and write is stamped with it
// (QtX11Selection): right after another application's copy, Qt's own idea
// of the time may still be older than that copy. A write that still does
// not make us the owner is said on the diagnostic sink.
//
// Main thread only; needs a QGuiApplication.
#include <QClipboard>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/pasteboard.h"

class QMimeData;

namespace wf {

class X11PasteReadFilter;
class X11SelectionMimeData;
class X11SelectionReader;

// A QObject only so that its connection to the clipboard ends with it.

class QtPasteboard : public QObject, public Pasteboard {
 public:
  // The X server's time now; empty without X11.
  using ServerTime = std::function<std::uint32_t()>;
  // The selection's changes so far as the X server counts them; empty
  // without X11.
  using ServerChanges = std::function<std::int64_t()>;
  // Which of X11's selections it keeps. Without a primary selection (not
  // X11) the primary one holds nothing and takes nothing.
  enum class Selection { clipboard, primary };

  explicit QtPasteboard(ServerTime serverTime = {}, Selection selection = Selection::clipboard,
                        ServerChanges serverChanges = {}, X11SelectionReader* reader = nullptr,
                        QObject* parent = nullptr);
  ~QtPasteboard() override;

  std::int64_t changeCount() const override { return serverChanges_ ? serverChanges_() : changeCount_; }
  void clearContents() override;
  void setData(std::string_view type, std::string data) override;
  void writeItems(const std::vector<PasteboardItem>& items) override;
  bool reportsPasteReads() const override { return readFilter_ != nullptr; }
  Subscription onPasteRead(std::function<void()> handler) override { return pasteReads_.add(std::move(handler)); }

 protected:
  Holder holder() const override;
  PasteboardContents readItems(Holder holder, const PasteboardReads& reads) const override;
  std::optional<std::string> readData(Holder holder, std::string_view type,
                                      const PasteboardReads& reads) const override;
  std::optional<std::string> readString(Holder holder, const PasteboardReads& reads) const override;

 private:
  // A copy of what we hold now, to change and set back.
  QMimeData* copyOfContents() const;
  // Another program's contents, as far as `reads` allow.
  std::unique_ptr<X11SelectionMimeData> othersContents(const PasteboardReads& reads) const;
  // Brings Qt's time up to the server's before a read or write.
  void catchUp() const;
  // Whether this desktop has the selection (only X11 has a primary one).
  bool exists() const;
  QClipboard::Mode mode() const;
  // What the selection holds now; null when there is none.
  const QMimeData* contents() const;
  // Hands `mime` to the selection and says so when it did not take.
  void claim(QMimeData* mime);
  ServerTime serverTime_;
  Selection selection_;
  ServerChanges serverChanges_;
  X11SelectionReader* reader_;
  mutable bool timeUnsettable_ = false;
  QClipboard* clipboard_;
  std::int64_t changeCount_ = 0;
  detail::Slots<> pasteReads_;
  std::unique_ptr<X11PasteReadFilter> readFilter_;
};

}  // namespace wf
