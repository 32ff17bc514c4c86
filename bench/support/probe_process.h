#pragma once
// One step timed as a person first meets it, in a process just started:
// its heap holds no memory freed before, so whatever the step writes lands
// in pages the process has never touched, and nothing an earlier iteration
// warmed is warm. A benchmark runs its own program again (runProbe) with
// arguments naming the step; that process, the probe, sets the step up,
// times it with printProbe and exits.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wf::bench {

struct ProbeResult {
  double seconds = 0;
  // The pages the step touched for the first time.
  long faults = 0;
  // The most the probe ever held resident, in kilobytes (ru_maxrss): what
  // it set up for the step included.
  long peakKilobytes = 0;
  // Whatever the probe printed after these figures.
  std::string more;
};

// In the probe: runs `step` once and prints its wall time, the pages it
// first touched and the probe's peak resident memory for runProbe to read;
// the probe may print more lines after it. Returns the probe's exit status: 1
// when `step` says it failed.
int printProbe(const std::function<bool()>& step);

// This program run again with `arguments`, and what its probe printed;
// absent when it could not start, failed or printed something else.
std::optional<ProbeResult> runProbe(const std::vector<std::string>& arguments);

}  // namespace wf::bench
