#pragma once
// The reads of one action from what other programs hold on a pasteboard
// (on X11 each read asks the selection's owner and waits for its answer).
// Together they wait at most `limit`: what one read waits is taken from
// what the others may, and the first read that waits out the rest without
// an answer ends them all (every later read of the action answers at once,
// with nothing). An action is one shortcut's run from its key to its end:
// a save's snapshot of the clipboard, its reads after its copies and of the
// primary selection; a paste's snapshot, its keystroke and its check at the
// end. The action makes one PasteboardReads and hands it on; copies share
// the one allowance.
//
// Reads of our own contents wait for nobody and take nothing from it.
//
// Main thread only.
#include <algorithm>
#include <memory>

namespace wf {

class PasteboardReads {
 public:
  // Qt's own wait for one answer of a selection's owner: a whole action now
  // waits no longer.
  static constexpr double limit = 5.0;

  PasteboardReads() : allowance_(std::make_shared<Allowance>()) {}
  // Reads that wait at most `seconds`, for tests of a backend against
  // real programs that need not wait the whole limit.
  explicit PasteboardReads(double seconds) : allowance_(std::make_shared<Allowance>(Allowance{seconds, false})) {}

  // What the action's reads may still wait, in seconds.
  double remaining() const { return allowance_->remaining; }
  // Nothing left: a read waited it out, or the reads before used it up.
  bool spent() const { return allowance_->remaining <= 0; }
  // A read waited out what was left without an answer.
  bool timedOut() const { return allowance_->timedOut; }

  // A read had its answer after `seconds`. (The allowance is shared: these
  // change every copy, so they are const like the reads that make them.)
  void spend(double seconds) const {
    allowance_->remaining = std::max(0.0, allowance_->remaining - std::max(0.0, seconds));
  }
  void timeOut() const {
    allowance_->remaining = 0;
    allowance_->timedOut = true;
  }

 private:
  struct Allowance {
    double remaining = limit;
    bool timedOut = false;
  };
  std::shared_ptr<Allowance> allowance_;
};

}  // namespace wf
