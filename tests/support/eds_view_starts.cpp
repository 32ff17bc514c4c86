/*
 * Stands in for e_cal_client_view_start: runs the action a test has left, records the start and
 * its thread, then calls the real function.
 */
#include "tests/support/eds_view_starts.h"

#include <libecal/libecal.h>

#include <mutex>
#include <utility>

namespace {

// Guards the three variables below, which tests and view-starting threads share.
std::mutex mutex;
std::function<void()> pending;
int begun = 0;
std::thread::id lastThread;

}  // namespace

extern "C" {

void __real_e_cal_client_view_start(ECalClientView* view, GError** error);

void __wrap_e_cal_client_view_start(ECalClientView* view, GError** error) {
  std::function<void()> action;
  {
    std::lock_guard lock(mutex);
    // Taken out under the lock so it runs once, but run after unlocking, so the action may itself
    // call the functions below.
    action = std::exchange(pending, nullptr);
  }
  if (action) action();
  {
    // Counted after the action, so whoever sees the count sees what it did.
    std::lock_guard lock(mutex);
    ++begun;
    lastThread = std::this_thread::get_id();
  }
  __real_e_cal_client_view_start(view, error);
}

}  // extern "C"

namespace wf::test {

void beforeNextViewStart(std::function<void()> action) {
  std::lock_guard lock(mutex);
  pending = std::move(action);
}

int viewStartsBegun() {
  std::lock_guard lock(mutex);
  return begun;
}

std::thread::id lastViewStartThread() {
  std::lock_guard lock(mutex);
  return lastThread;
}

}  // namespace wf::test
