// Starting the wrenfold program on Qt's offscreen platform, over a home
// holding a notebook of 10,000 entries and 200 shortcuts: the time from
// starting the process until it answers a second launch (which it does only
// once its tray icon is shown and its loop runs), and its resident memory
// then ("rss_mb").
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/core/single_instance.h"
#include "bench/support/launched_program.h"
#include "bench/support/sample_home.h"

namespace wf {
namespace {

void BM_StartToTrayIcon(benchmark::State& state) {
  const bool smoke = std::getenv("WF_BENCH_SMOKE") != nullptr;
  bench::SampleHome home(smoke ? 100 : static_cast<std::size_t>(state.range(0)),
                         smoke ? 20 : static_cast<std::size_t>(state.range(1)));
  const std::string socket = SingleInstance::socketFile(home.runtimeFolder());
  std::vector<std::string> environment = home.environment();
  environment.push_back("QT_QPA_PLATFORM=offscreen");
  double rss = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    bench::LaunchedProgram program(WF_APP_PROGRAM, {}, environment);
    if (!program.started()) {
      state.SkipWithError("wrenfold did not start");
      return;
    }
    // Waits on the running instance's answer, with a generous bound.
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() - begin < std::chrono::seconds(60)) {
      answered = SingleInstance::handOver(socket, {}, 30) == SingleInstance::Handover::delivered;
      if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    rss = program.residentMegabytes();
    program.stop();
    if (!answered) {
      state.SkipWithError("wrenfold did not answer");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["rss_mb"] = rss;
}
BENCHMARK(BM_StartToTrayIcon)->Args({10000, 200})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
