#include "bench/support/probe_process.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "platform/base/program_path.h"
#include "platform/posix/posix_process_runner.h"

namespace wf::bench {

namespace {

// Pages the process has touched for the first time so far.
long firstTouches() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace

int printProbe(const std::function<bool()>& step) {
  const long before = firstTouches();
  const auto begin = std::chrono::steady_clock::now();
  const bool done = step();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  const long faults = firstTouches() - before;
  if (!done) return 1;
  std::printf("%.9f %ld\n", took.count(), faults);
  return 0;
}

std::optional<ProbeResult> runProbe(const std::vector<std::string>& arguments) {
  const std::optional<std::string> program = runningProgramPath();
  if (!program) return std::nullopt;
  PosixProcessRunner runner;
  auto output = runner.runCapturingOutput(*program, arguments);
  if (!output || !output->status.succeeded()) return std::nullopt;
  ProbeResult result;
  if (std::sscanf(output->standardOutput.c_str(), "%lf %ld", &result.seconds, &result.faults) != 2) return std::nullopt;
  return result;
}

}  // namespace wf::bench
