// Saving the selection of the application in front into the notebook:
// plain, highlighted, or with a comment from the popup. Each save notes the
// source application, copies the selection with Command-C and waits a fixed
// time; in a browser it also copies the page address from the address bar.
//
// Whether something was selected is decided by the clipboard's change
// count, not by comparing texts, so selecting exactly the text already on
// the clipboard saves it. The user's clipboard (every item and type) comes
// back at the end, but only while it still holds what our copies put there.
//
// Selecting the address bar makes the address X11's primary selection, so
// what the person had selected (what a middle click pastes) is kept before
// the address bar is focused and put back once it has been left, by the
// rule of a paste's session: only when the address step changed it, and
// nothing when nothing was selected before or it could not all be read.
//
// All of a save's reads (the clipboard before and after each copy, the
// primary selection) are one action's: together they wait at most
// PasteboardReads::limit for the programs holding them. A selection not
// read within it (a program that hangs while it holds the clipboard) is
// "Nothing selected", as no selection is.
//
// A save keeps its state in its delayed steps; each step finds the
// controller through a weak reference and does nothing once it is gone.
#include "app/core/app_state.h"
#include "app/core/clipboard_restore.h"
#include "app/notebook/frontmost_source.h"
#include "app/notebook/page_address.h"
#include "platform/paste_sessions.h"

namespace wf {

struct AppState::SaveCapture {
  PasteboardReads reads;
  bool withComment = false;
  bool highlighted = false;
  FrontmostSource source;
  // Where the keyboard goes back to after the comment popup.
  std::optional<RunningApplication> application;
  ClipboardRestore restore;
  std::optional<std::string> captured;
  std::optional<std::string> pageAddress;
  // The primary selection before the address bar took it: its snapshot and
  // change count (its restore() is the clipboard's rule, not this one's).
  std::optional<ClipboardRestore> primaryBeforeAddress;
  // The change count after the selection's copy, so the address bar's copy
  // can be told from no copy.
  std::int64_t countAfterSelectionCopy = 0;

  NoteSource noteSource() const { return {source.appName, source.bundleIdentifier, pageAddress}; }
  // Something was selected: the copy moved the change count and left text.
  bool hasSelection() const { return captured && !captured->empty(); }
};

namespace {

constexpr std::uint16_t escapeKeyCode = 53;
constexpr std::string_view unreadablePrimarySelectionLine =
    "The primary selection's earlier contents could not be read, so the page address stays in it";

// Escape leaves the address bar: no modifier, past our own event tap.
void postEscape(KeySynthesizer& keys) {
  for (bool down : {true, false}) {
    auto event = keys.makeKeyEvent(KeyEventSourceState::hidSystem, escapeKeyCode, down);
    if (!event) continue;
    event->flags = 0;
    keys.post(*event, KeyPostLocation::annotatedSession);
  }
}

}  // namespace

void AppState::saveSelectionToNotebook(bool highlighted) { startSaveCapture(false, highlighted); }

void AppState::saveSelectionWithComment() { startSaveCapture(true, false); }

void AppState::startSaveCapture(bool withComment, bool highlighted) {
  // A held key repeats; one save at a time copies.
  if (saveCaptureRunning_) return;
  saveCaptureRunning_ = true;
  Pasteboard& pasteboard = services_.pasteboard;
  FrontmostSource source = captureFrontmostSource(services_.workspace);
  auto front = services_.workspace.frontmostApplication();
  if (!front || front->processIdentifier == services_.processIdentifier) front = previousApp_;
  PasteboardReads reads;
  // While a comment popup is open its copy is on the clipboard and the
  // user's contents are in its snapshot.
  ClipboardRestore restore = openCommentCapture_ && openCommentCapture_->restore.holdsOwnCopy(pasteboard)
                                 ? ClipboardRestore::continuing(openCommentCapture_->restore, pasteboard)
                                 : ClipboardRestore::take(pasteboard, reads);
  auto capture = std::make_shared<SaveCapture>(SaveCapture{
      .reads = reads,
      .withComment = withComment,
      .highlighted = highlighted,
      .source = std::move(source),
      .application = std::move(front),
      .restore = std::move(restore),
      .captured = std::nullopt,
      .pageAddress = std::nullopt,
      .primaryBeforeAddress = std::nullopt,
  });
  keystrokes_.copy(reads);
  const double wait = withComment ? commentCopyWait : capture->source.isBrowser ? browserSaveCopyWait : saveCopyWait;
  services_.mainQueue.asyncAfter(wait, weakly([capture](AppState& state) { state.readCapturedSelection(capture); }));
}

void AppState::readCapturedSelection(std::shared_ptr<SaveCapture> capture) {
  Pasteboard& pasteboard = services_.pasteboard;
  if (capture->restore.changedSince(pasteboard)) {
    capture->captured = pasteboard.string(capture->reads);
    capture->restore.noteOwnCopy(pasteboard);
  }
  capture->countAfterSelectionCopy = pasteboard.changeCount();
  if (!capture->source.isBrowser) {
    finishSaveCapture(std::move(capture));
    return;
  }
  if (services_.primarySelection)
    capture->primaryBeforeAddress = ClipboardRestore::take(*services_.primarySelection, capture->reads);
  keystrokes_.focusAddressBar();
  services_.mainQueue.asyncAfter(addressBarFocusWait, weakly([capture](AppState& state) {
                                   state.keystrokes_.copy(capture->reads);
                                   state.services_.mainQueue.asyncAfter(
                                       addressCopyWait,
                                       state.weakly([capture](AppState& state) { state.readPageAddress(capture); }));
                                 }));
}

void AppState::readPageAddress(std::shared_ptr<SaveCapture> capture) {
  Pasteboard& pasteboard = services_.pasteboard;
  if (pasteboard.changeCount() != capture->countAfterSelectionCopy) {
    if (auto copied = pasteboard.string(capture->reads)) capture->pageAddress = webPageAddress(*copied);
    capture->restore.noteOwnCopy(pasteboard);
  }
  postEscape(services_.keySynthesizer);
  services_.mainQueue.asyncAfter(addressBarEscapeWait,
                                 weakly([capture](AppState& state) { state.finishSaveCapture(capture); }));
}

void AppState::finishSaveCapture(std::shared_ptr<SaveCapture> capture) {
  saveCaptureRunning_ = false;
  if (const auto& before = capture->primaryBeforeAddress; before && before->changedSince(*services_.primarySelection))
    PasteSessions::restore(before->snapshot(), *services_.primarySelection, unreadablePrimarySelectionLine);
  if (capture->withComment)
    showCommentPopup(*capture);
  else
    storeCapturedSelection(*capture);
}

void AppState::storeCapturedSelection(const SaveCapture& capture) {
  if (!capture.hasSelection()) {
    reportNothingSelected();
  } else if (auto stored = notebookStore_.addEntry(*capture.captured, std::nullopt, capture.highlighted,
                                                   capture.noteSource());
             !stored) {
    reportNotebookSaveFailed(stored.error());
  } else {
    caret_.reportSave();
    showFeedback(capture.highlighted ? CaretFeedback::highlighted(*capture.captured)
                                     : CaretFeedback::saved(*capture.captured));
  }
  capture.restore.restore(services_.pasteboard);
}

void AppState::showCommentPopup(const SaveCapture& captureValue) {
  if (!captureValue.hasSelection()) {
    reportNothingSelected();
    captureValue.restore.restore(services_.pasteboard);
    return;
  }
  auto capture = std::make_shared<SaveCapture>(captureValue);
  // The popup shown before goes first; its callbacks never run.
  commentPanelController_->dismiss();
  commentPopup_ = makeCommentPopup_({
      .capturedText = *capture->captured,
      .source = capture->noteSource(),
      .notebookStore = notebookStore_,
      .onSave = lifetime_.guard([this, capture](bool open) { commentPopupSaved(open, capture); }),
      .onSaveFailed = lifetime_.guard([this, capture](const NotebookStore::SaveError& error) {
        commentPopupSaveFailed(error, capture);
      }),
      .onCancel = lifetime_.guard([this, capture] { commentPopupCancelled(capture, true); }),
  });
  openCommentCapture_ = capture;
  // A click elsewhere closes the popup as Escape does, except that the
  // keyboard stays where the user clicked.
  commentPanelController_->show(*commentPopup_, CommentPopup::panelSize,
                                lifetime_.guard([this, capture] { commentPopupCancelled(capture, false); }));
}

void AppState::commentPopupSaved(bool open, const std::shared_ptr<SaveCapture>& capture) {
  commentPanelController_->dismiss();
  if (openCommentCapture_ == capture) openCommentCapture_.reset();
  caret_.reportSave();
  showFeedback(CaretFeedback::savedWithComment());
  capture->restore.restore(services_.pasteboard);
  if (open)
    openNotebook();
  else
    focusHandback_.run(capture->application, {});
}

void AppState::commentPopupSaveFailed(const NotebookStore::SaveError& error, const std::shared_ptr<SaveCapture>& capture) {
  commentPanelController_->dismiss();
  if (openCommentCapture_ == capture) openCommentCapture_.reset();
  reportNotebookSaveFailed(error);
  capture->restore.restore(services_.pasteboard);
  focusHandback_.run(capture->application, {});
}

void AppState::commentPopupCancelled(const std::shared_ptr<SaveCapture>& capture, bool returnFocus) {
  commentPanelController_->dismiss();
  if (openCommentCapture_ == capture) openCommentCapture_.reset();
  capture->restore.restore(services_.pasteboard);
  if (returnFocus) focusHandback_.run(capture->application, {});
}

void AppState::reportNothingSelected() {
  markFailure();
  showFeedback(CaretFeedback::error("Nothing selected"));
}

void AppState::reportNotebookSaveFailed(const NotebookStore::SaveError&) {
  // The store has printed why; the user sees that nothing was saved.
  markFailure();
  showFeedback(CaretFeedback::error("Couldn't save to the notebook"));
}

}  // namespace wf
