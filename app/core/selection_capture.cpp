#include "app/core/selection_capture.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/core/clipboard_restore.h"

namespace wf {

namespace {

struct PollState {
  SelectionCapture::Services services;
  PasteboardReads reads;
  ClipboardRestore restore;
  double deadline;
  std::string previousText;
  SelectionCapture::Completion completion;
};

void poll(std::shared_ptr<PollState> state) {
  Pasteboard& pasteboard = state->services.pasteboard;
  const bool copied = state->restore.changedSince(pasteboard);
  if (copied) {
    if (std::optional<std::string> selection = pasteboard.string(state->reads)) {
      state->restore.noteOwnCopy(pasteboard);
      state->restore.restore(pasteboard);
      state->completion(std::move(*selection), std::move(state->previousText));
      return;
    }
  }
  // Deadlines are met within a microsecond of virtual or real time: the
  // fifteenth poll, 0.3 s after the copy, is the last.
  if (state->services.clock.steadySeconds() + 1e-6 < state->deadline) {
    MainQueue& queue = state->services.mainQueue;
    queue.asyncAfter(SelectionCapture::pollInterval, [state = std::move(state)]() mutable { poll(std::move(state)); });
    return;
  }
  if (copied) {
    // Something without text (an image, a file) was copied: it goes, the
    // user's items come back.
    state->restore.noteOwnCopy(pasteboard);
    state->restore.restore(pasteboard);
  }
  state->completion(std::string(), std::move(state->previousText));
}

}  // namespace

void SelectionCapture::capture(Services services, Completion completion) {
  Pasteboard& pasteboard = services.pasteboard;
  PasteboardReads reads;
  std::string previousText = pasteboard.string(reads).value_or(std::string());
  ClipboardRestore restore = ClipboardRestore::take(pasteboard, reads);
  services.keystrokes.copy(reads);
  const double until = services.clock.steadySeconds() + deadline;
  auto state = std::make_shared<PollState>(PollState{services, reads, std::move(restore), until,
                                                     std::move(previousText), std::move(completion)});
  services.mainQueue.asyncAfter(pollInterval, [state = std::move(state)]() mutable { poll(std::move(state)); });
}

}  // namespace wf
