#include "platform/fake/manual_scheduler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace wf {

namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
// More runs than this at one virtual instant means work that keeps
// rescheduling itself with no delay.
constexpr std::int64_t runawayLimit = 100'000;
// About 31,000 years: keeps the arithmetic far from overflow.
constexpr double maxSeconds = 1e12;

std::int64_t toMicros(double seconds) {
  if (std::isnan(seconds)) return 0;
  if (seconds > maxSeconds) seconds = maxSeconds;
  if (seconds < -maxSeconds) seconds = -maxSeconds;
  return std::llround(seconds * microsPerSecond);
}

double toSeconds(std::int64_t micros) { return static_cast<double>(micros) / microsPerSecond; }

}  // namespace

ManualScheduler::ManualScheduler(Date wallStart)
    : mainThread_(std::this_thread::get_id()), wallStart_(wallStart.secondsSinceReferenceDate) {}

ManualScheduler::~ManualScheduler() { close(); }

Date ManualScheduler::now() const {
  std::lock_guard lock(mutex_);
  return Date{wallStart_ + toSeconds(steadyMicros_ + wallOffsetMicros_)};
}

double ManualScheduler::steadySeconds() const {
  std::lock_guard lock(mutex_);
  return toSeconds(steadyMicros_);
}

bool ManualScheduler::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

void ManualScheduler::addLocked(Entry entry) {
  entry.sequence = nextSequence_++;
  entries_.push_back(std::move(entry));
}

void ManualScheduler::async(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    addLocked(Entry{.due = steadyMicros_,
                    .flag = std::make_shared<detail::CancelFlag>(),
                    .work = std::make_shared<std::function<void()>>(std::move(work))});
  }
  queued_.notify_all();
}

WorkItem ManualScheduler::asyncAfter(double seconds, std::function<void()> work) {
  auto flag = std::make_shared<detail::CancelFlag>();
  {
    std::lock_guard lock(mutex_);
    std::int64_t delay = std::max<std::int64_t>(0, toMicros(seconds));
    addLocked(Entry{.due = steadyMicros_ + delay,
                    .flag = flag,
                    .work = std::make_shared<std::function<void()>>(std::move(work))});
  }
  queued_.notify_all();
  return WorkItem(flag);
}

WorkItem ManualScheduler::asyncAtWallTime(Date deadline, std::function<void()> work) {
  auto flag = std::make_shared<detail::CancelFlag>();
  {
    std::lock_guard lock(mutex_);
    addLocked(Entry{.wallClock = true,
                    .due = toMicros(deadline.secondsSinceReferenceDate - wallStart_),
                    .flag = flag,
                    .work = std::make_shared<std::function<void()>>(std::move(work))});
  }
  queued_.notify_all();
  return WorkItem(flag);
}

RepeatingTimer ManualScheduler::scheduleRepeating(double intervalSeconds, std::function<void()> tick) {
  requireMainThread("scheduleRepeating");
  auto flag = std::make_shared<detail::CancelFlag>();
  {
    std::lock_guard lock(mutex_);
    std::int64_t interval = std::max<std::int64_t>(1, toMicros(intervalSeconds));
    addLocked(Entry{.due = steadyMicros_ + interval,
                    .interval = interval,
                    .flag = flag,
                    .work = std::make_shared<std::function<void()>>(std::move(tick))});
  }
  // Cancelled entries are dropped when the scheduler next looks at them.
  return RepeatingTimer(flag, nullptr);
}

std::int64_t ManualScheduler::steadyDueLocked(const Entry& entry) const {
  return entry.wallClock ? entry.due - wallOffsetMicros_ : entry.due;
}

std::optional<std::size_t> ManualScheduler::nextDueLocked(std::int64_t limit, std::uint64_t sequenceLimit) {
  std::erase_if(entries_, [](const Entry& e) { return e.flag->cancelled.load(); });
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::int64_t due = steadyDueLocked(entries_[i]);
    if (due > limit || entries_[i].sequence >= sequenceLimit) continue;
    if (!best) {
      best = i;
      continue;
    }
    std::int64_t bestDue = steadyDueLocked(entries_[*best]);
    if (due < bestDue || (due == bestDue && entries_[i].sequence < entries_[*best].sequence)) best = i;
  }
  return best;
}

bool ManualScheduler::runNextDue(std::int64_t limit, std::int64_t& sameInstantRuns) {
  std::shared_ptr<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    auto index = nextDueLocked(limit);
    if (!index) return false;
    Entry entry = std::move(entries_[*index]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
    std::int64_t due = steadyDueLocked(entry);
    if (due > steadyMicros_) {
      steadyMicros_ = due;
      sameInstantRuns = 0;
    }
    if (++sameInstantRuns > runawayLimit)
      throw std::runtime_error("ManualScheduler: work keeps queueing work at " +
                               std::to_string(toSeconds(steadyMicros_)) + " s without letting time pass");
    work = entry.work;
    if (entry.interval > 0) {
      // The next tick keeps the timer's own rhythm, whatever the tick does.
      entry.due += entry.interval;
      addLocked(std::move(entry));
    }
  }
  (*work)();
  return true;
}

void ManualScheduler::requireMainThread(const char* operation) const {
  if (!isMainThread())
    throw std::logic_error(std::string("ManualScheduler::") + operation + " called off the main thread");
}

void ManualScheduler::advance(double seconds) {
  requireMainThread("advance");
  std::int64_t target;
  {
    std::lock_guard lock(mutex_);
    target = steadyMicros_ + std::max<std::int64_t>(0, toMicros(seconds));
  }
  std::int64_t sameInstantRuns = 0;
  while (runNextDue(target, sameInstantRuns)) {
  }
  std::lock_guard lock(mutex_);
  steadyMicros_ = std::max(steadyMicros_, target);
}

void ManualScheduler::block(double seconds) {
  requireMainThread("block");
  std::lock_guard lock(mutex_);
  steadyMicros_ += std::max<std::int64_t>(0, toMicros(seconds));
}

void ManualScheduler::jumpWallTime(double seconds) {
  requireMainThread("jumpWallTime");
  {
    std::lock_guard lock(mutex_);
    wallOffsetMicros_ += toMicros(seconds);
  }
  runUntilIdle();
}

std::size_t ManualScheduler::runPending() {
  requireMainThread("runPending");
  std::uint64_t before;
  {
    std::lock_guard lock(mutex_);
    before = nextSequence_;
  }
  std::size_t count = 0;
  for (;;) {
    std::shared_ptr<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      // Work queued during this turn waits for the next one.
      auto index = nextDueLocked(steadyMicros_, before);
      if (!index) break;
      Entry entry = std::move(entries_[*index]);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
      work = entry.work;
      if (entry.interval > 0) {
        entry.due += entry.interval;
        addLocked(std::move(entry));
      }
    }
    (*work)();
    ++count;
  }
  return count;
}

std::size_t ManualScheduler::runUntilIdle() {
  requireMainThread("runUntilIdle");
  std::int64_t limit;
  {
    std::lock_guard lock(mutex_);
    limit = steadyMicros_;
  }
  std::int64_t sameInstantRuns = 0;
  std::size_t count = 0;
  while (runNextDue(limit, sameInstantRuns)) ++count;
  return count;
}

bool ManualScheduler::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  requireMainThread("pumpUntil");
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::uint64_t seen;
    {
      std::lock_guard lock(mutex_);
      seen = nextSequence_;
    }
    runUntilIdle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) {
      runUntilIdle();
      return done();
    }
    // Woken by new work; re-checked every millisecond besides, because the
    // condition may come true on another thread without queueing anything.
    std::unique_lock lock(mutex_);
    queued_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(1)),
                       [&] { return nextSequence_ != seen; });
  }
}

bool ManualScheduler::waitForWork(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return queued_.wait_for(lock, limit, [&] {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.flag->cancelled.load(); });
  });
}

std::size_t ManualScheduler::pendingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.interval == 0 && !e.flag->cancelled.load();
  }));
}

std::size_t ManualScheduler::timerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.interval > 0 && !e.flag->cancelled.load();
  }));
}

std::optional<double> ManualScheduler::nextDueIn() const {
  std::lock_guard lock(mutex_);
  std::optional<std::int64_t> earliest;
  for (const Entry& e : entries_) {
    if (e.flag->cancelled.load()) continue;
    std::int64_t due = steadyDueLocked(e);
    if (!earliest || due < *earliest) earliest = due;
  }
  if (!earliest) return std::nullopt;
  return toSeconds(std::max<std::int64_t>(0, *earliest - steadyMicros_));
}

}  // namespace wf
