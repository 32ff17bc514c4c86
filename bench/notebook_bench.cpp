// The notebook's cost at 1,000, 10,000 and 100,000 entries: loading the file
// (read and decode, then the backup copy), encoding it, and one added entry
// with its save. The save's time is split into its parts with counters:
// "write_ms" (creating, writing and renaming the file) and "sync_ms" (the
// fsyncs) per save; encoding alone is BM_NotebookEncode.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "app/notebook/notebook_store.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/calendar.h"
#include "platform/base/files.h"
#include "platform/fake/fake_widget_center.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/posix/system_clock.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using bench::makeNotebook;

template <class F>
auto timed(double& total, F&& call) {
  auto begin = std::chrono::steady_clock::now();
  auto result = call();
  total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return result;
}

// The real file calls, timed by kind.
class TimingFileOps final : public FileWriteOps {
 public:
  double writeSeconds = 0;
  double syncSeconds = 0;

  int openat(int dirfd, const char* path, int flags, mode_t mode) override {
    return timed(writeSeconds, [&] { return FileWriteOps::openat(dirfd, path, flags, mode); });
  }
  ssize_t write(int fd, const void* data, size_t size) override {
    return timed(writeSeconds, [&] { return FileWriteOps::write(fd, data, size); });
  }
  int fsync(int fd) override {
    return timed(syncSeconds, [&] { return FileWriteOps::fsync(fd); });
  }
  int fchmod(int fd, mode_t mode) override {
    return timed(writeSeconds, [&] { return FileWriteOps::fchmod(fd, mode); });
  }
  int close(int fd) override {
    return timed(writeSeconds, [&] { return FileWriteOps::close(fd); });
  }
  int renameat(int fromDir, const char* from, int toDir, const char* to) override {
    return timed(writeSeconds, [&] { return FileWriteOps::renameat(fromDir, from, toDir, to); });
  }

  void reset() { writeSeconds = syncSeconds = 0; }
};

struct Setup {
  explicit Setup(std::size_t count)
      : paths(Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
          if (name == "HOME") return home.path();
          return std::nullopt;
        })) {
    defaults.setInteger(NotebookStore::mergeVersionKey, 2);
    notebook = makeNotebook(count, zone);
    ensurePrivateFolder(NotebookStore::defaultDirectory(paths)).value();
    bytes = NotebookFile::encode(notebook).value();
    writeFileAtomically(NotebookStore::defaultDirectory(paths) + "/notebook.json", bytes, 0600).value();
  }

  NotebookStore::Services services() {
    return {.defaults = defaults, .widgetCenter = widgets, .clock = clock, .paths = paths, .timeZone = zone,
            .displayLocale = Locale("en_US"), .fileOps = ops};
  }

  test::TempDir home;
  Paths paths;
  TimeZone zone = TimeZone::utc();
  InMemoryUserDefaults defaults;
  FakeWidgetCenter widgets;
  SystemClock clock;
  TimingFileOps ops;
  NotebookDays notebook;
  std::string bytes;
};

void perSave(benchmark::State& state, const TimingFileOps& ops) {
  const double saves = static_cast<double>(state.iterations());
  state.counters["write_ms"] = benchmark::Counter(ops.writeSeconds * 1000.0 / saves);
  state.counters["sync_ms"] = benchmark::Counter(ops.syncSeconds * 1000.0 / saves);
}

// Read and decode the file, then copy it to the backup (the store's start).
void BM_NotebookLoad(benchmark::State& state) {
  Setup setup(static_cast<std::size_t>(state.range(0)));
  setup.ops.reset();
  for (auto _ : state) {
    NotebookStore store(setup.services());
    benchmark::DoNotOptimize(store.entries().size());
  }
  perSave(state, setup.ops);
  state.counters["file_MB"] = static_cast<double>(setup.bytes.size()) / 1e6;
  state.SetComplexityN(state.range(0));
}

// Decoding alone, from bytes in memory.
void BM_NotebookDecode(benchmark::State& state) {
  Setup setup(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto days = NotebookFile::decode(setup.bytes);
    benchmark::DoNotOptimize(days);
  }
  state.SetComplexityN(state.range(0));
}

// Encoding alone: the first step of every save.
void BM_NotebookEncode(benchmark::State& state) {
  Setup setup(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto bytes = NotebookFile::encode(setup.notebook);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetComplexityN(state.range(0));
}

// One new entry: copy, publish, encode, write, sync, rename, sync the folder.
void BM_NotebookAddEntry(benchmark::State& state) {
  Setup setup(static_cast<std::size_t>(state.range(0)));
  NotebookStore store(setup.services());
  setup.ops.reset();
  for (auto _ : state) {
    if (!store.addEntry("A new selection worth keeping", std::nullopt, false,
                        NoteSource{"Safari", "com.apple.Safari", "https://example.org"})) {
      state.SkipWithError("save failed");
      break;
    }
  }
  perSave(state, setup.ops);
  state.SetComplexityN(state.range(0));
}

#define WF_NOTEBOOK_SIZES \
  ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN)
BENCHMARK(BM_NotebookLoad) WF_NOTEBOOK_SIZES;
BENCHMARK(BM_NotebookDecode) WF_NOTEBOOK_SIZES;
BENCHMARK(BM_NotebookEncode) WF_NOTEBOOK_SIZES;
BENCHMARK(BM_NotebookAddEntry) WF_NOTEBOOK_SIZES;

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
