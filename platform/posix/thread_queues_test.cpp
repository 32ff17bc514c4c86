#include "platform/posix/thread_queues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

TEST(ThreadSerialQueue, RunsJobsInOrderOnOneThreadOfItsOwn) {
  std::vector<int> order;
  std::set<std::thread::id> threads;
  {
    ThreadSerialQueue queue("com.wrenfold.prompts");
    EXPECT_EQ(queue.label(), "com.wrenfold.prompts");
    for (int i = 0; i < 200; ++i)
      queue.async([&, i] {
        order.push_back(i);
        threads.insert(std::this_thread::get_id());
        if (i == 199) queue.async([&] { order.push_back(200); });
      });
  }  // destruction runs every queued job, including one queued by a job
  ASSERT_EQ(order.size(), 201u);
  for (int i = 0; i <= 200; ++i) EXPECT_EQ(order[i], i);
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(ThreadSerialQueue, ShuttingDownReleasesAJobBlockedInASyncHop) {
  // The server's thread waits on the main thread while the main thread
  // destroys the server's queue: the hop must give way, not deadlock.
  ManualScheduler mainQueue;
  bool ran = false;
  std::optional<bool> hopped;
  bool stopSeen = false;
  {
    ThreadSerialQueue queue("com.wrenfold.mcp");
    queue.async([&] {
      EXPECT_FALSE(currentJobStopToken().stop_requested());
      hopped = mainQueue.sync([&] { ran = true; });
      stopSeen = currentJobStopToken().stop_requested();
    });
    ASSERT_TRUE(mainQueue.waitForWork());
  }
  EXPECT_EQ(hopped, false);
  EXPECT_TRUE(stopSeen);
  mainQueue.runUntilIdle();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(currentJobStopToken().stop_possible()) << "outside a job the token never stops";
}

TEST(ThreadSerialQueue, HopsFromAJobRunOnTheMainThread) {
  ManualScheduler mainQueue;
  std::atomic<bool> done = false;
  std::optional<int> fromMain;
  ThreadSerialQueue queue("com.wrenfold.mcp");
  queue.async([&] {
    fromMain = mainQueue.syncResult([&] { return mainQueue.isMainThread() ? 1 : 0; });
    done = true;
  });
  ASSERT_TRUE(mainQueue.pumpUntil([&] { return done.load(); }));
  EXPECT_EQ(fromMain, 1);
}

TEST(ThreadSerialQueue, AJobMayDestroyItsOwnQueue) {
  auto queue = std::make_unique<ThreadSerialQueue>("com.wrenfold.prompts");
  std::latch secondQueued(1);
  std::latch bothRan(1);
  bool firstRan = false;
  SerialQueue* raw = queue.get();
  raw->async([&] {
    secondQueued.wait();
    firstRan = true;
    queue.reset();
  });
  raw->async([&] { bothRan.count_down(); });  // already queued: still runs
  secondQueued.count_down();
  bothRan.wait();
  EXPECT_TRUE(firstRan);
}

TEST(ThreadQueues, PoolStartsUserInitiatedWorkBeforeUtilityWork) {
  ThreadQueues queues(1);
  std::latch started(1);
  std::latch release(1);
  std::mutex mutex;
  std::vector<std::string> order;
  auto record = [&](std::string name) {
    return [&, name] {
      std::lock_guard lock(mutex);
      order.push_back(name);
    };
  };
  queues.asyncGlobal(QualityOfService::utility, [&] {
    started.count_down();
    release.wait();
  });
  started.wait();  // the only pool thread is busy from here on
  queues.asyncGlobal(QualityOfService::utility, record("utility1"));
  queues.asyncGlobal(QualityOfService::userInitiated, record("userInitiated1"));
  queues.asyncGlobal(QualityOfService::utility, record("utility2"));
  queues.asyncGlobal(QualityOfService::userInitiated, record("userInitiated2"));
  release.count_down();
  queues.shutDown();  // runs what is queued, then joins

  EXPECT_EQ(order, (std::vector<std::string>{"userInitiated1", "userInitiated2", "utility1", "utility2"}));
  bool lateRan = false;
  queues.asyncGlobal(QualityOfService::utility, [&] { lateRan = true; });
  queues.shutDown();
  EXPECT_FALSE(lateRan);
}

TEST(ThreadQueues, PoolRunsEveryJobOffTheCallingThreadInParallel) {
  constexpr int threadCount = 3;
  ThreadQueues queues(threadCount);
  // Each job waits until all of them have started: only a pool of threadCount
  // real threads gets through.
  std::latch together(threadCount);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  for (int i = 0; i < threadCount; ++i)
    queues.asyncGlobal(QualityOfService::userInitiated, [&] {
      together.arrive_and_wait();
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
  queues.shutDown();
  EXPECT_EQ(threads.size(), static_cast<std::size_t>(threadCount));
  EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TEST(ThreadQueues, MakesLabelledSerialQueues) {
  ThreadQueues queues;
  auto queue = queues.makeSerialQueue("com.wrenfold.prompts", QualityOfService::utility);
  EXPECT_EQ(queue->label(), "com.wrenfold.prompts");
  std::atomic<int> runs = 0;
  queue->async([&] { ++runs; });
  queue.reset();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace wf
