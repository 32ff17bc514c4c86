#pragma once
// Waiting in desktop tests: Qt's event loop turns (our X connection, the
// clipboard, the child processes' output are all read there) until a
// condition holds, bounded generously so a broken peer fails the test
// instead of hanging it. Never a fixed sleep.
#include <functional>

namespace wf::test {

constexpr double desktopWaitSeconds = 20;

bool waitFor(const std::function<bool()>& condition, double seconds = desktopWaitSeconds);

// Turns the loop until everything already pending has been handled (our
// own connection synced and drained, Qt's events processed), without
// waiting for anything new.
void settle();

}  // namespace wf::test
