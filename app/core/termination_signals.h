#pragma once
// SIGINT and SIGTERM turned into something the main loop can wait on: while
// an object lives, each of those signals writes its number into a pipe
// whose reading end the loop watches, and the application quits through its
// ordinary termination (the same steps as Quit). The previous handlers come
// back when the object goes. One object at a time per process.
#include <vector>

#include "platform/base/files.h"

namespace wf {

class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Readable once a signal has arrived (non-blocking).
  int fd() const { return readEnd_.get(); }

  // The signals caught since the last call, oldest first.
  std::vector<int> takeCaught();

 private:
  UniqueFd readEnd_;
  UniqueFd writeEnd_;
};

}  // namespace wf
