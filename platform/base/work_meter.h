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
  WorkMeter() : previous_(current_) { current_ = this; }
  ~WorkMeter() { current_ = previous_; }
  WorkMeter(const WorkMeter&) = delete;
  WorkMeter& operator=(const WorkMeter&) = delete;

  std::uint64_t steps() const { return steps_; }

  static bool isCounting() { return current_ != nullptr; }
  static void report(std::uint64_t steps) {
    if (current_ != nullptr) current_->steps_ += steps;
  }

 private:
  static inline thread_local WorkMeter* current_ = nullptr;
  WorkMeter* previous_;
  std::uint64_t steps_ = 0;
};

}  // namespace wf
