/*
 * Puts the user's clipboard back after a copy of ours, using change counts to tell whether that
 * copy is still there.
 */
#include "app/core/clipboard_restore.h"

#include <string>

#include "platform/base/diagnostics.h"

namespace wf {

ClipboardRestore ClipboardRestore::take(const Pasteboard& pasteboard, const PasteboardReads& reads) {
  // Read before the snapshot, so a change made while the snapshot is taken also counts as one
  // since the baseline.
  const std::int64_t baseline = pasteboard.changeCount();
  return ClipboardRestore(PasteSessions::snapshot(pasteboard, reads), baseline);
}

ClipboardRestore ClipboardRestore::continuing(const ClipboardRestore& earlier, const Pasteboard& pasteboard) {
  return ClipboardRestore(earlier.snapshot_, pasteboard.changeCount());
}

bool ClipboardRestore::holdsOwnCopy(const Pasteboard& pasteboard) const {
  const std::int64_t now = pasteboard.changeCount();
  // Until noteOwnCopy() sees a change both counts are equal, say 7 and 7; the first test keeps an
  // untouched clipboard from passing for our copy.
  return now != baseline_ && now == ownChangeCount_;
}

bool ClipboardRestore::restore(Pasteboard& pasteboard) const {
  if (!holdsOwnCopy(pasteboard)) return false;
  if (!snapshot_.restorable) {
    logLine(std::string(unreadableLine));
    return false;
  }
  pasteboard.clearContents();
  pasteboard.writeItems(snapshot_.items);
  return true;
}

}  // namespace wf
