// "create_file" through the tool service in process, with the receipts a
// bridge gathers over years: 0 (the floor), 1,000, 2,000 and 5,000 receipts,
// at most 1,000 per connection (so 5,000 are five connections' worth). The
// user defaults are their real property-list file in a temporary folder
// (/tmp: check that it is a disk, not tmpfs, with `df -T /tmp`), so each
// call pays what the application pays: the receipt begun and made durable,
// the note added to a notebook of 100 notes and saved, the receipt completed
// and made durable. Every call is a new note with a new request identifier
// on a connection at its limit, so each also drops that connection's oldest
// receipt.
//
// Counters: median_ms and p90_ms of one call; cpu_ms, the median processor
// time of one call (the part a busy machine's waits for the disk do not
// blur); "defaults_KiB", the size of the defaults file.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/bridge/mcp_service_test_support.h"
#include "platform/base/json.h"
#include "platform/posix/plist_user_defaults.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

bool smoke() { return std::getenv("WF_BENCH_SMOKE") != nullptr; }

double threadCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::string hexDigits(std::size_t seed, std::size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(count, '0');
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (char& c : text) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    c = digits[state & 15];
  }
  return text;
}

std::string noteName(std::size_t index) {
  char name[64];
  std::snprintf(name, sizeof name, "20250316T%02zu%02zu%02zuZ-%08zx.md", index / 3600 % 24, index / 60 % 60, index % 60,
                index);
  return name;
}

// Receipts as create_file leaves them: a request identifier like the ones
// assistants send, the call's fingerprint, and the created file's answer.
MCPRequestReceipts::AllReceipts earlierReceipts(const std::vector<Uuid>& connections, std::size_t total) {
  MCPRequestReceipts::AllReceipts all;
  for (std::size_t i = 0; i < total; ++i) {
    const Uuid& connection = connections[i % connections.size()];
    MCPService::CreatedResult created{.space = "notebook", .name = noteName(i), .revision = hexDigits(i, 64)};
    all[connection].emplace(
        "toolu_" + hexDigits(i + 7, 24),
        MCPRequestReceipts::Receipt{.fingerprint = hexDigits(i + 3, 64),
                                    .time = Date{700'000'000.0 + static_cast<double>(i)},
                                    .response = MCPRelayResponse{.isError = false, .text = created.toJson().dump()},
                                    .result = "ok"});
  }
  return all;
}

struct CreateSetup {
  test::TempDir folder;
  std::string defaultsPath = folder / "Preferences/com.wrenfold.app.plist";
  std::optional<PlistUserDefaults> defaults;
  std::optional<test::ServiceHarness> h;
  std::string token;

  explicit CreateSetup(std::size_t receipts) {
    const std::size_t connectionCount = std::max<std::size_t>(1, (receipts + 999) / 1000);
    // The connections first, then the receipts that they left.
    std::vector<Uuid> connections;
    {
      PlistUserDefaults seed(defaultsPath);
      test::ServiceHarness seeding(seed);
      for (std::size_t i = 0; i < connectionCount; ++i) {
        auto added = seeding.addConnection("Assistant " + std::to_string(i), {MCPSpace::notebook}, true);
        connections.push_back(added.connection.id);
        if (i == 0) token = added.token;
      }
      if (receipts > 0)
        seed.setData(MCPRequestReceipts::defaultsKey, MCPRequestReceipts::encode(earlierReceipts(connections, receipts)).value());
      (void)seed.flush();
    }
    defaults.emplace(defaultsPath);
    h.emplace(*defaults);
    for (std::size_t i = 0; i < 100; ++i) {
      NotebookEntry entry;
      entry.id = Uuid::random();
      entry.text = "Earlier note " + std::to_string(i) + ": " + hexDigits(i, 200);
      entry.timestamp = Date{760'000'000.0 + 60.0 * static_cast<double>(i)};
      (void)h->notebook->appendEntry(entry);
    }
  }
};

double percentile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

void BM_CreateFile(benchmark::State& state) {
  CreateSetup setup(static_cast<std::size_t>(state.range(0)));
  MCPService& service = setup.h->service();
  const std::size_t calls = smoke() ? 3 : 150;
  std::vector<double> milliseconds, cpu;
  std::size_t next = 1'000'000;
  for (auto _ : state) {
    for (std::size_t i = 0; i < calls; ++i, ++next) {
      const std::string request =
          Json{{"token", setup.token},
               {"tool", "create_file"},
               {"arguments",
                {{"space", "notebook"},
                 {"name", noteName(next)},
                 {"content", "A note from the assistant, " + std::to_string(next)},
                 {"request_id", "toolu_" + hexDigits(next, 24)}}}}
              .dump();
      const double cpuBegin = threadCpuMilliseconds();
      auto begin = std::chrono::steady_clock::now();
      std::string reply = service.respond(request);
      milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
      cpu.push_back(threadCpuMilliseconds() - cpuBegin);
      if (reply.find("\"isError\":false") == std::string::npos) {
        state.SkipWithError(("create_file failed: " + reply).c_str());
        return;
      }
      setup.h->scheduler.runPending();
    }
    double total = 0;
    for (double m : milliseconds) total += m;
    state.SetIterationTime(total / 1000.0);
  }
  state.counters["median_ms"] = percentile(milliseconds, 0.5);
  state.counters["p90_ms"] = percentile(milliseconds, 0.9);
  state.counters["cpu_ms"] = percentile(cpu, 0.5);
  struct stat info {};
  if (::stat(setup.defaultsPath.c_str(), &info) == 0)
    state.counters["defaults_KiB"] = static_cast<double>(info.st_size) / 1024.0;
}
BENCHMARK(BM_CreateFile)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
