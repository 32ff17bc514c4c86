// main() for benchmarks of Qt views: an offscreen QApplication (unless a
// platform is named) around Google Benchmark, or around the probe the
// command line names (probe_process.h).
#include <QApplication>

#include "bench/support/probe_process.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return wf::bench::runProbeOrBenchmarks(argc, argv);
}
