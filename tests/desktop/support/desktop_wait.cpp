#include "tests/desktop/support/desktop_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace wf::test {

bool waitFor(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Wakes the loop for conditions that change without an event of ours
  // (another process's output file). The loop blocks between wakes, as the
  // application's does: readers that work just before it sleeps (our X
  // connection's queue) run as they would there.
  QTimer ticker;
  ticker.start(2);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return condition();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void settle() {
  QTimer ticker;
  ticker.start(1);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace wf::test
