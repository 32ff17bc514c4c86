#pragma once
// How tests bound the work done on input that outside data chooses. Code
// whose walks could grow faster than its input reports the steps it takes;
// a test counts them over crafted input, so a freeze shows as a count, never
// as a time. Reports reach only a meter living on the reporting thread; with
// none, a report costs one thread-local read.
//
// What a step is belongs to whoever reports it: a pattern's matching reports
// ICU's match steps (the unit of ICU's own time limit, each many thousands
// of its engine's moves, so a short match reports none), the relay's line
// reader the bytes it moves within its buffer, the meeting date format the
// characters it looks through for a closing bracket.
#include <cstdint>

namespace wf {

class WorkMeter {
 public:
  // Counts this thread's reports while it lives. A meter made while another
  // lives counts in its place and hands counting back when it goes.
  WorkMeter() : WorkMeter(UINT64_MAX) {}
  // With a limit, work that would take the count past it is asked to stop
  // where it can (a pattern's search stops and finds nothing), so a test of
  // a walk that grows with the square of its input fails at once instead of
  // running for minutes.
  explicit WorkMeter(std::uint64_t limit) : limit_(limit), previous_(current_) { current_ = this; }
  ~WorkMeter() { current_ = previous_; }
  WorkMeter(const WorkMeter&) = delete;
  WorkMeter& operator=(const WorkMeter&) = delete;

  std::uint64_t steps() const { return steps_; }
  // Some report would have taken the count past the limit.
  bool reachedLimit() const { return reachedLimit_; }

  static bool isCounting() { return current_ != nullptr; }
  // Counts `steps`; false when they would pass the counting meter's limit,
  // which then holds the count at the limit: the work should stop.
  static bool report(std::uint64_t steps) {
    WorkMeter* meter = current_;
    if (meter == nullptr) return true;
    if (steps > meter->limit_ - meter->steps_) {
      meter->steps_ = meter->limit_;
      meter->reachedLimit_ = true;
      return false;
    }
    meter->steps_ += steps;
    return true;
  }

 private:
  static inline thread_local WorkMeter* current_ = nullptr;
  std::uint64_t limit_;
  WorkMeter* previous_;
  std::uint64_t steps_ = 0;
  bool reachedLimit_ = false;
};

}  // namespace wf
