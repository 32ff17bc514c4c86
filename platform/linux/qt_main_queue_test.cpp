#include "platform/linux/qt_main_queue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/system_clock.h"

namespace wf {
namespace {

// Turns the event loop until `done` holds; false if it still does not after
// a generous guard (a broken queue fails instead of hanging the run). A
// 1 ms ticker wakes the loop for conditions that another thread satisfies
// without posting anything.
bool turnUntil(const std::function<bool()>& done) {
  QTimer guard;
  guard.setSingleShot(true);
  guard.start(20000);
  QTimer ticker;
  ticker.start(1);
  while (!done() && guard.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

// A wall clock the test can move; steady time is real.
class MovableWallClock final : public Clock {
 public:
  Date now() const override { return systemNow().adding(offset.load()); }
  double steadySeconds() const override { return real.steadySeconds(); }
  std::atomic<double> offset = 0;
  SystemClock real;
};

TEST(QtMainQueue, RunsQueuedWorkLaterOnTheMainThreadInOrder) {
  SystemClock clock;
  QtMainQueue queue(clock);
  std::vector<std::string> ran;
  queue.async([&] { ran.push_back("first"); });
  queue.async([&] {
    ran.push_back("second");
    queue.async([&] { ran.push_back("queued-by-second"); });
  });
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(queue.isMainThread());
  ASSERT_TRUE(turnUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued-by-second"}));
}

TEST(QtMainQueue, DelayedWorkRunsUnlessCancelledAndDroppedHandlesDoNotCancel) {
  SystemClock clock;
  QtMainQueue queue(clock);
  std::vector<std::string> ran;
  // Work runs in the order of its deadlines; asked for first, the negative
  // delay is due first however long the next calls take.
  queue.asyncAfter(-1, [&] { ran.push_back("negative-delay"); });
  WorkItem cancelled = queue.asyncAfter(0.001, [&] { ran.push_back("cancelled"); });
  queue.asyncAfter(0.001, [&] { ran.push_back("dropped-handle"); });
  WorkItem marker = queue.asyncAfter(0.002, [&] { ran.push_back("marker"); });
  cancelled.cancel();
  ASSERT_TRUE(turnUntil([&] { return !ran.empty() && ran.back() == "marker"; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"negative-delay", "dropped-handle", "marker"}));
  marker.cancel();  // after it ran: harmless
}

TEST(QtMainQueue, WallDeadlinesFireAfterTheWallClockJumps) {
  MovableWallClock clock;
  QtMainQueue queue(clock, {.wallRecheckSeconds = 0.001});
  bool past = false;
  bool hourAhead = false;
  queue.asyncAtWallTime(clock.now().adding(-5), [&] { past = true; });
  queue.asyncAtWallTime(clock.now().adding(3600), [&] { hourAhead = true; });
  ASSERT_TRUE(turnUntil([&] { return past; }));
  EXPECT_FALSE(hourAhead);
  clock.offset = 3600;  // as after an hour asleep: the steady clock did not move
  ASSERT_TRUE(turnUntil([&] { return hourAhead; }));
}

TEST(QtMainQueue, RepeatingTimerTicksUntilInvalidated) {
  SystemClock clock;
  QtMainQueue queue(clock);
  int ticks = 0;
  RepeatingTimer timer;
  timer = queue.scheduleRepeating(0.001, [&] {
    if (++ticks == 3) timer.invalidate();
  });
  ASSERT_TRUE(turnUntil([&] { return ticks == 3; }));
  bool marker = false;
  queue.asyncAfter(0.01, [&] { marker = true; });
  ASSERT_TRUE(turnUntil([&] { return marker; }));
  EXPECT_EQ(ticks, 3);

  int owned = 0;
  {
    RepeatingTimer scoped = queue.scheduleRepeating(0.001, [&] { ++owned; });
    ASSERT_TRUE(turnUntil([&] { return owned >= 1; }));
  }
  int atRelease = owned;
  marker = false;
  queue.asyncAfter(0.01, [&] { marker = true; });
  ASSERT_TRUE(turnUntil([&] { return marker; }));
  EXPECT_EQ(owned, atRelease);
}

TEST(QtMainQueue, SyncFromAWorkerRunsOnTheMainThreadAndCarriesResults) {
  SystemClock clock;
  QtMainQueue queue(clock);
  std::atomic<bool> finished = false;
  bool workerIsMain = true;
  bool ranOnMain = false;
  std::optional<int> answer;
  std::string error;
  std::thread worker([&] {
    workerIsMain = queue.isMainThread();
    queue.sync([&] { ranOnMain = queue.isMainThread(); });
    answer = queue.syncResult([] { return 7; });
    try {
      queue.sync([] { throw std::runtime_error("main-thread failure"); });
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    finished = true;
  });
  bool done = turnUntil([&] { return finished.load(); });
  worker.join();
  ASSERT_TRUE(done);
  EXPECT_FALSE(workerIsMain);
  EXPECT_TRUE(ranOnMain);
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(error, "main-thread failure");
  EXPECT_TRUE(queue.sync([] {})) << "on the main thread sync runs at once";
}

TEST(QtMainQueue, ClosingReleasesAWorkerWaitingForTheMainThread) {
  SystemClock clock;
  QtMainQueue queue(clock);
  std::latch aboutToHop(1);
  std::optional<bool> result;
  bool ran = false;
  std::thread worker([&] {
    aboutToHop.count_down();
    result = queue.sync([&] { ran = true; });
  });
  aboutToHop.wait();
  // The main thread never turns the loop here; closing alone frees the worker.
  queue.close();
  worker.join();
  EXPECT_EQ(result, false);
  bool marker = false;
  queue.async([&] { marker = true; });
  ASSERT_TRUE(turnUntil([&] { return marker; }));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace wf
