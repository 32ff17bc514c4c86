// main() for benchmarks that time steps in fresh child processes: Google
// Benchmark, or the probe the command line names (probe_process.h).
#include <benchmark/benchmark.h>

#include "bench/support/probe_process.h"

int main(int argc, char** argv) {
  if (auto status = wf::bench::runNamedProbe(argc, argv)) return *status;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
