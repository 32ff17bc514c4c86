/*
 * Brings an application to the front and queues an action once the workspace reports it active.
 * run() keeps one Waiting, which owns the subscription and the give-up timer; whichever fires
 * first ends it through cancel(). Both callbacks compare their own Waiting with the current one,
 * so a leftover from an earlier run() does nothing.
 */
#include "app/core/focus_handback.h"

#include <utility>

namespace wf {

struct FocusHandback::Waiting {
  Subscription activations;
  WorkItem giveUp;
};

FocusHandback::FocusHandback(Services services) : services_(services) {}

FocusHandback::~FocusHandback() { cancel(); }

void FocusHandback::cancel() {
  if (!waiting_) return;
  auto waiting = std::exchange(waiting_, nullptr);
  waiting->giveUp.cancel();
  waiting->activations.reset();
}

void FocusHandback::run(const std::optional<RunningApplication>& target, std::function<void()> action) {
  cancel();
  if (!target || !services_.workspace.isRunning(*target)) return;
  // Captures the queue and not this, so an action already queued does not depend on the helper
  // still being there.
  auto runSettled = [&queue = services_.mainQueue](std::function<void()> action) {
    if (action) queue.asyncAfter(settleDelay, std::move(action));
  };

  if (auto front = services_.workspace.frontmostApplication();
      front && front->processIdentifier == target->processIdentifier) {
    runSettled(std::move(action));
    return;
  }

  auto waiting = std::make_shared<Waiting>();
  waiting_ = waiting;
  // Weak, so that the callbacks do not keep Waiting alive after cancel() has let go of it.
  std::weak_ptr<Waiting> weakWaiting = waiting;
  waiting->activations = services_.workspace.onDidActivateApplication(
      [this, weakWaiting, pid = target->processIdentifier, runSettled,
       action = std::move(action)](const RunningApplication& activated) mutable {
        if (activated.processIdentifier != pid) return;
        // Only the action this observer was registered for; a later run()
        // has replaced it otherwise (and dropped this subscription).
        if (weakWaiting.lock() != waiting_) return;
        auto settled = std::move(action);
        cancel();  // destroys this handler: nothing of it is used below
        runSettled(std::move(settled));
      });
  // Asked only after subscribing, so a report that comes at once is not missed.
  services_.workspace.activate(*target);
  waiting->giveUp = services_.mainQueue.asyncAfter(activationTimeout, [this, weakWaiting] {
    if (auto waiting = weakWaiting.lock(); waiting && waiting == waiting_) cancel();
  });
}

}  // namespace wf
