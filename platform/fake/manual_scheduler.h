#pragma once
// A main queue and a clock on virtual time, for tests. Nothing runs until
// the test says so: advance() moves time forward and runs what falls due,
// runPending()/runUntilIdle() run what is due now, jumpWallTime() moves the
// wall clock alone (as after sleep). One virtual clock drives both readings
// of the Clock: the wall clock is the steady clock plus an offset that only
// jumpWallTime() changes.
//
// Time is kept in whole microseconds, so delays add up exactly: work
// scheduled 0.1 s ahead runs after advance(0.05) twice.
//
// The thread that constructs the scheduler is its main thread; only it may
// run work. Other threads may schedule work and call sync(), which waits
// until the main thread runs pending work (pumpUntil() is made for that).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/main_queue.h"

namespace wf {

class ManualScheduler final : public MainQueue, public Clock {
 public:
  // The wall clock starts at `wallStart`; the steady clock at 0.
  explicit ManualScheduler(Date wallStart = Date{});
  ~ManualScheduler() override;

  // Clock
  Date now() const override;
  double steadySeconds() const override;

  // MainQueue
  void async(std::function<void()> work) override;
  WorkItem asyncAfter(double seconds, std::function<void()> work) override;
  WorkItem asyncAtWallTime(Date deadline, std::function<void()> work) override;
  RepeatingTimer scheduleRepeating(double intervalSeconds, std::function<void()> tick) override;
  bool isMainThread() const override;

  // Moves both clocks forward by `seconds`, running everything that falls
  // due on the way in deadline order (equal deadlines in the order they were
  // scheduled), including work scheduled by that work. While an item runs,
  // the clocks read its deadline. Ends with the clocks at the target and
  // nothing due. A runaway (work that keeps queueing work at one instant)
  // throws std::runtime_error.
  void advance(double seconds);

  // The main thread is held for `seconds` by a call that waits (a read of
  // another program's clipboard): both clocks move on and nothing runs.
  // What fell due meanwhile runs late, at the next runPending() or
  // advance() (an advance() already under way runs only what falls due
  // before its own target).
  void block(double seconds);

  // Moves the wall clock alone by `seconds` (negative: backwards), then runs
  // everything due, such as wall-clock deadlines that are now passed.
  void jumpWallTime(double seconds);

  // One turn of the main loop: runs the work that is due now and was queued
  // before the call; work it queues waits for the next call. Returns the
  // number of items run.
  std::size_t runPending();

  // Runs due work until nothing is due now, without moving time. Returns the
  // number of items run.
  std::size_t runUntilIdle();

  // For work arriving from other threads: runs due work, and waits for more
  // to be queued, until `done()` holds (checked after each run, when work
  // arrives, and every millisecond, since `done()` may turn true on another
  // thread without queueing anything). Virtual time does not move. Returns
  // false when `done()` still fails after `limit` of real time, so a hung
  // test fails instead of hanging.
  bool pumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(30));

  // Waits (without running anything) until some work is pending, for a
  // test that must know another thread has queued its hop. False after
  // `limit` of real time.
  bool waitForWork(std::chrono::milliseconds limit = std::chrono::seconds(30));

  // One-shot work not yet run and not cancelled (timers excluded).
  std::size_t pendingCount() const;
  // Repeating timers still valid.
  std::size_t timerCount() const;
  // Seconds from now until the earliest pending work or timer tick (0 when
  // something is due now); nullopt when nothing is pending.
  std::optional<double> nextDueIn() const;

 private:
  struct Entry {
    std::uint64_t sequence = 0;
    bool wallClock = false;
    std::int64_t due = 0;       // micros on the steady clock, or on the wall clock
    std::int64_t interval = 0;  // repeating timers only
    std::shared_ptr<detail::CancelFlag> flag;
    std::shared_ptr<std::function<void()>> work;
  };

  std::int64_t steadyDueLocked(const Entry& entry) const;
  // Index of the next live entry due at or before `limit` (and queued before
  // `sequenceLimit`); drops cancelled entries.
  std::optional<std::size_t> nextDueLocked(std::int64_t limit,
                                           std::uint64_t sequenceLimit = UINT64_MAX);
  void addLocked(Entry entry);
  // Runs the next entry due at or before `limit`; false when there is none.
  bool runNextDue(std::int64_t limit, std::int64_t& sameInstantRuns);
  void requireMainThread(const char* operation) const;

  const std::thread::id mainThread_;
  const double wallStart_;
  mutable std::mutex mutex_;
  std::condition_variable queued_;
  std::int64_t steadyMicros_ = 0;
  std::int64_t wallOffsetMicros_ = 0;
  std::uint64_t nextSequence_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace wf
