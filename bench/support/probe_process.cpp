#include "bench/support/probe_process.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "platform/base/program_path.h"
#include "platform/posix/posix_process_runner.h"

namespace wf::bench {

namespace {

rusage usageSoFar() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage;
}

}  // namespace

int printProbe(const std::function<bool()>& step) {
  // ru_minflt: the pages touched for the first time.
  const long before = usageSoFar().ru_minflt;
  const auto begin = std::chrono::steady_clock::now();
  const bool done = step();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  const rusage after = usageSoFar();
  if (!done) return 1;
  std::printf("%.9f %ld %ld\n", took.count(), after.ru_minflt - before, after.ru_maxrss);
  return 0;
}

std::optional<ProbeResult> runProbe(const std::vector<std::string>& arguments) {
  const std::optional<std::string> program = runningProgramPath();
  if (!program) return std::nullopt;
  PosixProcessRunner runner;
  auto output = runner.runCapturingOutput(*program, arguments);
  if (!output || !output->status.succeeded()) return std::nullopt;
  ProbeResult result;
  const std::string& printed = output->standardOutput;
  if (std::sscanf(printed.c_str(), "%lf %ld %ld", &result.seconds, &result.faults, &result.peakKilobytes) != 3) {
    return std::nullopt;
  }
  const std::size_t lineEnd = printed.find('\n');
  if (lineEnd != std::string::npos) result.more = printed.substr(lineEnd + 1);
  return result;
}

}  // namespace wf::bench
