#include "tests/desktop/support/desktop_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace wf::test {

bool waitFor(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Wakes the loop for conditions that change without an event of ours.
  QTimer ticker;
  ticker.start(2);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return condition();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 5);
  }
  return true;
}

void settle() {
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace wf::test
