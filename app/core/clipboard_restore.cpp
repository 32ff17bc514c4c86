#include "app/core/clipboard_restore.h"

#include "platform/paste_sessions.h"

namespace wf {

ClipboardRestore ClipboardRestore::take(const Pasteboard& pasteboard) {
  const std::int64_t baseline = pasteboard.changeCount();
  return ClipboardRestore(PasteSessions::snapshot(pasteboard), baseline);
}

ClipboardRestore ClipboardRestore::continuing(const ClipboardRestore& earlier, const Pasteboard& pasteboard) {
  return ClipboardRestore(earlier.snapshot_, pasteboard.changeCount());
}

bool ClipboardRestore::holdsOwnCopy(const Pasteboard& pasteboard) const {
  const std::int64_t now = pasteboard.changeCount();
  return now != baseline_ && now == ownChangeCount_;
}

bool ClipboardRestore::restore(Pasteboard& pasteboard) const {
  if (!holdsOwnCopy(pasteboard)) return false;
  pasteboard.clearContents();
  pasteboard.writeItems(snapshot_);
  return true;
}

}  // namespace wf
