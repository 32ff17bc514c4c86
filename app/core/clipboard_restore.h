#pragma once
// The user's clipboard, kept while we copy a selection with a synthetic
// Command-C and put back afterwards: every item with every readable type
// (text, rich text, images, private types alike), not only the plain text.
//
// It is put back only while the clipboard still holds what our own copy put
// there, which the change count tells: when nothing was copied the
// clipboard is untouched and stays as it is, and when another application
// copied something meanwhile that stays too.
//
// By the rule of a paste's session (PasteSessions::Snapshot), a snapshot
// that is not all of what the clipboard held (its owner did not answer in
// time) is not put back: what our copy put there stays, and the diagnostic
// sink says so.
//
// Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/paste_sessions.h"
#include "platform/pasteboard.h"

namespace wf {

class ClipboardRestore {
 public:
  static constexpr std::string_view unreadableLine =
      "The clipboard's earlier contents could not be read, so what was copied stays on it";

  // Takes the snapshot (one of the action's `reads`) and the change count
  // before our copy.
  static ClipboardRestore take(const Pasteboard& pasteboard, const PasteboardReads& reads);
  // For a copy made while `earlier` still has its own copy on the
  // clipboard (a second save while a comment popup is open): the user's
  // contents are in `earlier`'s snapshot, not on the clipboard, so this
  // restore takes them over. The change count is read anew.
  static ClipboardRestore continuing(const ClipboardRestore& earlier, const Pasteboard& pasteboard);

  // After each copy of ours has landed (or not): the clipboard as it is now
  // is ours to replace.
  void noteOwnCopy(const Pasteboard& pasteboard) { ownChangeCount_ = pasteboard.changeCount(); }

  // Whether the change count moved since take(): something was copied.
  bool changedSince(const Pasteboard& pasteboard) const { return pasteboard.changeCount() != baseline_; }
  std::int64_t baseline() const { return baseline_; }

  // Whether the clipboard still holds our copy, so restore() would write.
  bool holdsOwnCopy(const Pasteboard& pasteboard) const;

  // Clears the clipboard and writes the snapshot back (an empty snapshot
  // leaves it empty), when holdsOwnCopy() and the snapshot may be put
  // back. Returns whether it wrote.
  bool restore(Pasteboard& pasteboard) const;

  const PasteSessions::Snapshot& snapshot() const { return snapshot_; }

 private:
  ClipboardRestore(PasteSessions::Snapshot snapshot, std::int64_t baseline)
      : snapshot_(std::move(snapshot)), baseline_(baseline), ownChangeCount_(baseline) {}

  PasteSessions::Snapshot snapshot_;
  std::int64_t baseline_;
  std::int64_t ownChangeCount_;
};

}  // namespace wf
