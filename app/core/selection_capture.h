#pragma once
// Turns the selection of the application in front into text without
// costing the user the clipboard: posts Command-C, watches the clipboard
// every 0.02 s until the copy lands or 0.3 s have passed, puts every item
// back as it was, and only then hands over the copied text together with
// the plain text that was on the clipboard before.
//
// "Nothing selected", a copy without text (an image) and a copy slower than
// the deadline all end with an empty selection; the caller decides what
// that means. A copy that never came leaves the clipboard untouched.
//
// Its reads of the clipboard are one action's (PasteboardReads): a
// selection or earlier text not read within its time counts as none, and
// an earlier clipboard not read whole is not put back (the copy stays).
//
// The capture keeps no state of its own: it lives in its delayed steps,
// which hold the services (not the caller) until the completion has run.
// Main thread only.
#include <functional>
#include <string>

#include "app/keys/keystrokes.h"
#include "platform/clock.h"
#include "platform/main_queue.h"
#include "platform/pasteboard.h"

namespace wf {

class SelectionCapture {
 public:
  struct Services {
    Pasteboard& pasteboard;
    Keystrokes& keystrokes;
    MainQueue& mainQueue;
    const Clock& clock;
  };
  // (the selection, the clipboard's plain text before the copy); either may
  // be empty, neither is ever absent.
  using Completion = std::function<void(std::string selection, std::string previousText)>;

  static constexpr double pollInterval = 0.02;
  // From the copy to giving up.
  static constexpr double deadline = 0.3;

  // Starts a capture. The completion runs exactly once, on the main queue,
  // always later than this call, after the clipboard is restored.
  static void capture(Services services, Completion completion);
};

}  // namespace wf
