/*
 * Runs queued closures on plain threads, either in order on a thread owned by one serial queue or
 * on a pool that grows on demand. Threads share ownership of the state they work on, so a job may
 * destroy the queue it runs on. Shutting down requests a stop through the token that jobs run
 * under, then sets the stopping flag and wakes the threads. Jobs already queued are still run
 * before a thread ends.
 */
#include "platform/posix/thread_queues.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <utility>
#include <vector>

namespace wf {

namespace {
// Thread names are limited to 15 bytes: keep the label's last component
// ("com.wrenfold.prompts" -> "wf-prompts").
void nameThisThread(const std::string& label) {
  auto dot = label.rfind('.');
  std::string name = "wf-" + (dot == std::string::npos ? label : label.substr(dot + 1));
  // "wf-" leaves 12 bytes for the label: "wf-notifications" has 16 and becomes "wf-notification".
  // An overlong name would be refused outright, not shortened.
  name.resize(std::min<std::size_t>(name.size(), 15));
  pthread_setname_np(pthread_self(), name.c_str());
}

// Joins, or, on the thread itself (a job destroying its own queue), lets it
// finish alone: the thread keeps its state alive.
void joinOrDetach(std::thread& thread) {
  if (!thread.joinable()) return;
  // A thread that joined itself would deadlock, which the standard library reports by throwing.
  if (thread.get_id() == std::this_thread::get_id())
    thread.detach();
  else
    thread.join();
}
}  // namespace

// Shared with the thread, so that it outlives the queue object.
struct ThreadSerialQueue::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  // Set under the mutex as the thread leaves, so async can tell that nobody is left to run a job.
  bool finished = false;
  std::stop_source stop;
};

ThreadSerialQueue::ThreadSerialQueue(std::string label)
    : label_(std::move(label)), state_(std::make_shared<State>()) {
  thread_ = std::thread([state = state_, label = label_] {
    nameThisThread(label);
    JobStopTokenScope scope(state->stop.get_token());
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(state->mutex);
        state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
        // With no jobs left, the wait can only have ended because of stopping. Testing for jobs
        // first is what drains the queue.
        if (state->jobs.empty()) {
          state->finished = true;
          return;
        }
        job = std::move(state->jobs.front());
        state->jobs.pop_front();
      }
      // Run with the mutex released, so the job can call async on its own queue.
      job();
    }
  });
}

ThreadSerialQueue::~ThreadSerialQueue() {
  // Requested before the join, so a long job that watches its token can end early, and outside the
  // mutex, because stop callbacks run right here and may call async.
  state_->stop.request_stop();
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  joinOrDetach(thread_);
}

void ThreadSerialQueue::async(std::function<void()> job) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->finished) return;
    state_->jobs.push_back(std::move(job));
  }
  state_->wake.notify_one();
}

struct ThreadQueues::Pool {
  std::size_t maxThreads = 1;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> userInitiated;
  std::deque<std::function<void()>> utility;
  // Threads inside the wait below. One that has been notified still counts until it has the mutex
  // again, but so does the job it will take.
  std::size_t idle = 0;
  bool stopping = false;
  std::stop_source stop;
  std::vector<std::thread> threads;

  static void run(const std::shared_ptr<Pool>& pool) {
    nameThisThread("pool");
    JobStopTokenScope scope(pool->stop.get_token());
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(pool->mutex);
        ++pool->idle;
        pool->wake.wait(lock, [&] {
          return pool->stopping || !pool->userInitiated.empty() || !pool->utility.empty();
        });
        --pool->idle;
        // Utility jobs are taken only while no userInitiated job is waiting.
        auto& queue = !pool->userInitiated.empty() ? pool->userInitiated : pool->utility;
        if (queue.empty()) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      job();
    }
  }
};

ThreadQueues::ThreadQueues(std::size_t poolThreads) : pool_(std::make_shared<Pool>()) {
  // With a limit of zero no thread would ever start and jobs would wait forever.
  pool_->maxThreads = std::max<std::size_t>(1, poolThreads);
}

ThreadQueues::~ThreadQueues() { shutDown(); }

std::unique_ptr<SerialQueue> ThreadQueues::makeSerialQueue(std::string label, QualityOfService) {
  // The hint orders the pool's jobs; a serial queue has its thread to itself.
  return std::make_unique<ThreadSerialQueue>(std::move(label));
}

void ThreadQueues::asyncGlobal(QualityOfService qos, std::function<void()> job) {
  {
    std::lock_guard lock(pool_->mutex);
    if (pool_->stopping) return;
    (qos == QualityOfService::userInitiated ? pool_->userInitiated : pool_->utility).push_back(std::move(job));
    std::size_t waiting = pool_->userInitiated.size() + pool_->utility.size();
    // With one idle thread, a first job gives 1 < 1 and starts nothing; a second, posted before
    // that thread wakes, gives 1 < 2 and adds a thread if the limit allows.
    if (pool_->idle < waiting && pool_->threads.size() < pool_->maxThreads)
      pool_->threads.emplace_back([pool = pool_] { Pool::run(pool); });
  }
  pool_->wake.notify_one();
}

void ThreadQueues::shutDown() {
  pool_->stop.request_stop();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(pool_->mutex);
    pool_->stopping = true;
    // Moved out under the mutex and joined after its release, since the workers need it to finish.
    // A repeated call, such as the destructor's after an explicit one, finds no threads to join.
    threads = std::move(pool_->threads);
    pool_->threads.clear();
  }
  pool_->wake.notify_all();
  for (auto& thread : threads) joinOrDetach(thread);
}

}  // namespace wf
