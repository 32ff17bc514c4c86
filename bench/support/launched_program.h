#pragma once
// A program a benchmark starts, with an environment of its own and its
// output thrown away; stopped with SIGTERM and reaped when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace wf::bench {

class LaunchedProgram {
 public:
  LaunchedProgram(const std::string& path, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment);
  ~LaunchedProgram();
  LaunchedProgram(const LaunchedProgram&) = delete;
  LaunchedProgram& operator=(const LaunchedProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // VmRSS now, in MB (2^20 bytes); 0 when it cannot be read.
  double residentMegabytes() const;
  // The shared objects it has mapped now, each counted once.
  int mappedLibraries() const;

  // SIGTERM, then waits. Returns the wait status.
  int stop();

 private:
  pid_t pid_ = -1;
};

}  // namespace wf::bench
