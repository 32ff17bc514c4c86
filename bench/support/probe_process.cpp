#include "bench/support/probe_process.h"

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string_view>

#include "platform/base/program_path.h"
#include "platform/posix/posix_process_runner.h"

namespace wf::bench {

namespace {

constexpr std::string_view probeOption = "--probe-named";

rusage usageSoFar() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage;
}

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when absent.
long statusBytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
      return std::stol(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

// Brings the peak resident size down to the resident size now (proc(5),
// clear_refs "5"), so that the peak read later is the step's.
void resetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

std::map<std::string, ProbeSetUp, std::less<>>& probes() {
  static std::map<std::string, ProbeSetUp, std::less<>> added;
  return added;
}

}  // namespace

int printProbe(const std::function<bool()>& step) {
  resetPeakResident();
  const long residentBefore = statusBytes("VmRSS");
  // ru_minflt: the pages touched for the first time.
  const long before = usageSoFar().ru_minflt;
  const auto begin = std::chrono::steady_clock::now();
  const bool done = step();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  const rusage after = usageSoFar();
  const long peak = statusBytes("VmHWM") - residentBefore;
  if (!done) return 1;
  std::printf("%.9f %ld %ld %ld\n", took.count(), after.ru_minflt - before, peak, after.ru_maxrss * 1024);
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
  if (std::sscanf(printed.c_str(), "%lf %ld %ld %ld", &result.seconds, &result.faults, &result.peakBytes,
                  &result.processPeakBytes) != 4)
    return std::nullopt;
  const std::size_t lineEnd = printed.find('\n');
  if (lineEnd != std::string::npos) result.more = printed.substr(lineEnd + 1);
  return result;
}

void runProbeIterations(benchmark::State& state, const std::vector<std::string>& arguments) {
  double peak = 0;
  for (auto _ : state) {
    auto result = runProbe(arguments);
    if (!result) {
      state.SkipWithError("the probe failed");
      break;
    }
    state.SetIterationTime(result->seconds);
    peak = std::max(peak, static_cast<double>(result->peakBytes) / 1e6);
  }
  state.counters["peak_MB"] = peak;
}

bool addProbe(const std::string& name, ProbeSetUp setUp) {
  probes()[name] = std::move(setUp);
  return true;
}

std::vector<std::string> probeArguments(const std::string& name, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{std::string(probeOption), name};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

std::optional<int> runNamedProbe(int argc, char** argv) {
  if (argc < 3 || argv[1] != probeOption) return std::nullopt;
  const auto probe = probes().find(std::string_view(argv[2]));
  if (probe == probes().end()) return 1;
  auto step = probe->second(std::vector<std::string>(argv + 3, argv + argc));
  if (!step) return 1;
  return printProbe(*step);
}

int runProbeOrBenchmarks(int argc, char** argv) {
  if (auto status = runNamedProbe(argc, argv)) return *status;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace wf::bench
