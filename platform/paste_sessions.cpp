#include "platform/paste_sessions.h"

#include <string>
#include <utility>

#include "platform/base/diagnostics.h"

namespace wf {

PasteSessions::~PasteSessions() {
  if (newest_) {
    newest_->timer.cancel();
    newest_->reads.reset();
  }
}

std::vector<PasteboardItem> PasteSessions::readable(const std::vector<PasteboardItem>& items) {
  std::vector<PasteboardItem> result;
  for (const auto& item : items) {
    PasteboardItem copy;
    for (const auto& representation : item.representations)
      if (representation.data) copy.representations.push_back(representation);
    if (!copy.representations.empty()) result.push_back(std::move(copy));
  }
  return result;
}

PasteSessions::Snapshot PasteSessions::snapshot(const Pasteboard& pasteboard, const PasteboardReads& reads) {
  const PasteboardContents contents = pasteboard.items(reads);
  Snapshot snapshot{.items = readable(contents.items), .restorable = contents.whole};
  if (snapshot.items.empty() && !contents.items.empty()) snapshot.restorable = false;
  return snapshot;
}

void PasteSessions::restore(const Snapshot& snapshot, Pasteboard& pasteboard, std::string_view unreadableLine) {
  if (!snapshot.restorable) {
    logLine(std::string(unreadableLine));
    return;
  }
  if (snapshot.items.empty()) return;
  pasteboard.clearContents();
  pasteboard.writeItems(snapshot.items);
}

void PasteSessions::run(std::function<void()> write, std::function<void()> paste, PasteboardReads reads) {
  Waiting next{std::move(write), std::move(paste), std::move(reads)};
  // The previous paste has not been read yet: writing now would hand its
  // reader our next text instead.
  if (pasteboard_.reportsPasteReads() && newest_ && !newest_->done && !newest_->read) {
    waiting_.push_back(std::move(next));
    return;
  }
  start(next);
}

void PasteSessions::start(const Waiting& run) {
  auto session = std::make_shared<Session>();
  session->pasteboardReads = run.reads;
  if (newest_ && !newest_->done && pasteboard_.changeCount() == newest_->changeCountAfterWrite) {
    // The previous session's text is still on the clipboard: the user's
    // contents are in its snapshot, not on the clipboard.
    session->snapshot = std::move(newest_->snapshot);
  } else {
    session->snapshot = snapshot(pasteboard_, session->pasteboardReads);
  }
  if (newest_) {
    newest_->timer.cancel();
    newest_->reads.reset();
    newest_->done = true;
  }
  newest_ = session;

  run.write();
  session->changeCountAfterWrite = pasteboard_.changeCount();
  session->written = pasteboard_.items(session->pasteboardReads).items;
  arm(session);
  run.paste();
}

void PasteSessions::arm(const std::shared_ptr<Session>& session) {
  std::weak_ptr<Session> weak = session;
  if (!pasteboard_.reportsPasteReads()) {
    session->timer = mainQueue_.asyncAfter(fixedDelay, lifetime_.guard([this, weak] {
      if (auto s = weak.lock()) finish(s);
    }));
    return;
  }
  session->timer = mainQueue_.asyncAfter(fallback, lifetime_.guard([this, weak] {
    if (auto s = weak.lock()) finish(s);
  }));
  session->reads = pasteboard_.onPasteRead(lifetime_.guard([this, weak] {
    auto s = weak.lock();
    if (!s || s->done) return;
    // The first read: the rest of the paste follows within the grace.
    s->read = true;
    s->reads.reset();
    s->timer.cancel();
    s->timer = mainQueue_.asyncAfter(grace, lifetime_.guard([this, weak] {
      if (auto again = weak.lock()) finish(again);
    }));
  }));
}

void PasteSessions::finish(const std::shared_ptr<Session>& session) {
  if (session->done || session != newest_) return;
  if (!waiting_.empty()) {
    // The next paste of the same hold takes over the user's contents.
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    start(next);
    return;
  }
  session->done = true;
  session->reads.reset();
  // Someone copied after our write: what they copied stays. The count alone
  // can move for a change made before our write whose notice came late.
  if (pasteboard_.changeCount() != session->changeCountAfterWrite &&
      pasteboard_.items(session->pasteboardReads).items != session->written)
    return;
  restore(session->snapshot, pasteboard_, unreadableLine_);
}

}  // namespace wf
