#pragma once
// Gives the keyboard back to the application the user was in, and runs an
// action there once it is in front again: a menu row's action, or the paste
// of a picker row after the picker's panel is gone. On X11 our panels and
// the menu window take the focus when shown, so a paste posted at once
// would land in no window or in ours; the action waits for the desktop to
// report the application active, then 0.15 s more for it to settle.
//
// One action waits at a time: a new one drops the one still waiting. The
// wait gives up after 1.0 s (the application never came forward) and the
// action is dropped. Once the activation is seen, the action is queued on
// the main queue and runs even if this helper has gone meanwhile.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>

#include "platform/main_queue.h"
#include "platform/workspace.h"

namespace wf {

class FocusHandback {
 public:
  struct Services {
    Workspace& workspace;
    MainQueue& mainQueue;
  };

  // From the activation to the action.
  static constexpr double settleDelay = 0.15;
  // From the request to giving up.
  static constexpr double activationTimeout = 1.0;

  explicit FocusHandback(Services services);
  ~FocusHandback();
  FocusHandback(const FocusHandback&) = delete;
  FocusHandback& operator=(const FocusHandback&) = delete;

  // Drops any action still waiting; then, when `target` is missing or no
  // longer runs, drops `action` too. When `target` is in front already,
  // runs `action` 0.15 s from now. Otherwise asks the desktop to bring
  // `target` forward (its window that was last in front) and runs `action`
  // 0.15 s after the desktop reports that application active (by process
  // id), or drops it when no such report comes within 1.0 s. An empty
  // `action` only gives the focus back.
  void run(const std::optional<RunningApplication>& target, std::function<void()> action);

  // Drops the action still waiting for an activation, if any.
  void cancel();

  // Whether an action waits for an activation.
  bool isWaiting() const { return waiting_ != nullptr; }

 private:
  struct Waiting;

  Services services_;
  std::shared_ptr<Waiting> waiting_;
};

}  // namespace wf
