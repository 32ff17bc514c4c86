/*
 * Raises real signals in the test process and checks that they arrive through the pipe, and that
 * the earlier handlers work again afterwards.
 */
#include "app/core/termination_signals.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

namespace wf {
namespace {

// A time-out of 0 makes poll() report the present state without waiting.
bool readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

TEST(TerminationSignals, InterruptAndTerminateWakeTheLoopInsteadOfEndingTheProcess) {
  TerminationSignals signals;
  EXPECT_FALSE(readable(signals.fd()));
  // raise() returns after the handler has run, so the numbers are in the pipe in this order.
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_EQ(::raise(SIGINT), 0);
  EXPECT_TRUE(readable(signals.fd()));
  EXPECT_EQ(signals.takeCaught(), (std::vector<int>{SIGTERM, SIGINT}));
  EXPECT_FALSE(readable(signals.fd()));
  EXPECT_TRUE(signals.takeCaught().empty());
}

TEST(TerminationSignals, ThePreviousHandlersComeBack) {
  static int seen = 0;
  struct sigaction mine {};
  mine.sa_handler = [](int) { ++seen; };
  sigemptyset(&mine.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGTERM, &mine, &before), 0);
  {
    TerminationSignals signals;
    ::raise(SIGTERM);
    // While the object lives its handler replaces the test's own, so the count stays at 0.
    EXPECT_EQ(seen, 0);
  }
  ::raise(SIGTERM);
  EXPECT_EQ(seen, 1);
  ::sigaction(SIGTERM, &before, nullptr);
}

}  // namespace
}  // namespace wf
