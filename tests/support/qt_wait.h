#pragma once
// Turns Qt's event loop until a condition holds, for tests and benchmarks
// whose work arrives through it (on Linux it also runs GLib's default main
// context). A repeating timer wakes the blocking wait so the bound is seen
// when nothing arrives; false after `limit` of real time.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace wf::test {

inline bool turnQtLoopUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  QTimer wake;
  wake.start(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace wf::test
