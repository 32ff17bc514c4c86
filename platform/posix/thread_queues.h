#pragma once
// The real background queues: one thread per serial queue, and a small pool
// of threads for the global queues. No Qt: the relay and test hosts use them
// too.
//
// Shutting down runs every job already queued, then joins the threads, so a
// job never outlives what its owner destroyed after the queue. Before that,
// the queue's job stop token (currentJobStopToken) is stopped: a job blocked
// in MainQueue::sync is released (the hop returns false) and a long-running
// job can return early. A job must not wait for the thread that destroys
// its queue in any other way.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/serial_queue.h"

namespace wf {

class ThreadSerialQueue final : public SerialQueue {
 public:
  explicit ThreadSerialQueue(std::string label);
  // Stops the job token, runs the jobs already queued (and those they
  // queue), then joins the thread. Destroyed by one of its own jobs, it
  // lets the thread finish on its own instead.
  ~ThreadSerialQueue() override;

  const std::string& label() const override { return label_; }
  void async(std::function<void()> job) override;

 private:
  struct State;
  const std::string label_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

class ThreadQueues final : public BackgroundQueues {
 public:
  // `poolThreads`: the most threads the global pool starts (on demand).
  explicit ThreadQueues(std::size_t poolThreads = 4);
  ~ThreadQueues() override;

  using BackgroundQueues::makeSerialQueue;
  std::unique_ptr<SerialQueue> makeSerialQueue(std::string label, QualityOfService qos) override;
  void asyncGlobal(QualityOfService qos, std::function<void()> job) override;

  // Stops the pool's job token, runs the pool jobs already queued, joins its
  // threads. Pool jobs queued afterwards are dropped. Serial queues are
  // shut down by their owners. Called by the destructor; harmless twice.
  void shutDown();

 private:
  struct Pool;
  std::shared_ptr<Pool> pool_;
};

}  // namespace wf
