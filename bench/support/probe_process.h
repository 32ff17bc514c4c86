#pragma once
// One step timed as a person first meets it, in a process just started:
// its heap holds no memory freed before, so whatever the step writes lands
// in pages the process has never touched, and nothing an earlier iteration
// warmed is warm. A benchmark runs its own program again (runProbe) with
// arguments naming the step; that process, the probe, sets the step up,
// times it with printProbe and exits.
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wf::bench {

struct ProbeResult {
  double seconds = 0;
  // The pages the step touched for the first time.
  long faults = 0;
  // The most resident memory the process held while the step ran, over what
  // it held as the step began.
  long peakBytes = 0;
  // The most the probe ever held resident (ru_maxrss): what it set up for
  // the step included.
  long processPeakBytes = 0;
  // Whatever the probe printed after these figures.
  std::string more;
};

// In the probe: runs `step` once and prints its wall time, the pages it
// first touched, its peak resident memory over the step and the process's
// own peak for runProbe to read; the probe may print more lines after it.
// Returns the probe's exit status: 1 when `step` says it failed.
int printProbe(const std::function<bool()>& step);

// This program run again with `arguments`, and what its probe printed;
// absent when it could not start, failed or printed something else.
std::optional<ProbeResult> runProbe(const std::vector<std::string>& arguments);
// Each iteration of `state` one run of the probe (a benchmark of manual
// time: the probe's wall time), with "peak_MB" the highest peak of those
// runs; a probe that fails ends the benchmark with an error.
void runProbeIterations(benchmark::State& state, const std::vector<std::string>& arguments);

// Probes named for a program whose main() is shared (the Qt benchmarks'):
// `setUp` runs in the probe with the arguments after the name, untimed, and
// gives the step to time (none: the probe fails). Returns true, so that a
// benchmark file adds its probes when its statics are made.
using ProbeSetUp = std::function<std::optional<std::function<bool()>>(const std::vector<std::string>& arguments)>;
bool addProbe(const std::string& name, ProbeSetUp setUp);
// The arguments runProbe is given for the probe `name`.
std::vector<std::string> probeArguments(const std::string& name, const std::vector<std::string>& arguments = {});
// In main(): when the command line names a probe added above, runs it and
// gives its exit status.
std::optional<int> runNamedProbe(int argc, char** argv);
// What main() does: the probe the command line names, else the benchmarks
// it selects; the exit status.
int runProbeOrBenchmarks(int argc, char** argv);

}  // namespace wf::bench
