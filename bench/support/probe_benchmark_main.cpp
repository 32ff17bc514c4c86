// main() for benchmarks that time steps in fresh child processes: Google
// Benchmark, or the probe the command line names (probe_process.h).
#include "bench/support/probe_process.h"

int main(int argc, char** argv) { return wf::bench::runProbeOrBenchmarks(argc, argv); }
