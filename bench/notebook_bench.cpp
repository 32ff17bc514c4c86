// The notebook's cost as it grows, beside the floors the file rules set:
// every change writes the whole file atomically (a temporary file written,
// synced, renamed over the notebook, the folder synced), and the start reads
// the file and copies it to the backup. Each floor does just that with the
// same bytes, in the same run, so the gap is what the store adds.
//
//   sizes: 1,000, 10,000 and 100,000 entries of a few hundred bytes, and
//   notes of 10 KB: 2,000 (a 20 MB notebook) and 10,000 (100 MB)
//
// Counters: "file_MB" the notebook's size; per save "write_ms" (creating,
// writing and renaming) and "sync_ms" (the fsyncs); for a load
// "resident_MB", what the loaded store keeps resident, and
// "resident_per_file", that over the file's size. Timings that include
// fsync need a real disk (ext4, not tmpfs): TMPDIR decides where.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_store.h"
#include "bench/support/probe_process.h"
#include "bench/support/resident_memory.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/calendar.h"
#include "platform/base/files.h"
#include "platform/base/free_memory.h"
#include "platform/fake/fake_widget_center.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/posix/system_clock.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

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

// The benchmark's two arguments: how many entries, and the size of each
// text (0: the realistic mix of a few hundred bytes).
NotebookDays notebookOf(const benchmark::State& state, const TimeZone& zone) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto textBytes = static_cast<std::size_t>(state.range(1));
  return textBytes == 0 ? bench::makeNotebook(count, zone) : bench::makeNotebookOfLongNotes(count, textBytes, zone);
}

// A notebook file in a temporary home, as the application keeps it.
struct Setup {
  explicit Setup(const benchmark::State& state)
      : paths(Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
          if (name == "HOME") return home.path();
          return std::nullopt;
        })) {
    defaults.setInteger(NotebookStore::mergeVersionKey, 2);
    ensurePrivateFolder(NotebookStore::defaultDirectory(paths)).value();
    bytes = NotebookFile::encode(notebookOf(state, zone)).value();
    writeFileAtomically(filePath(), bytes, 0600).value();
  }

  std::string filePath() const { return NotebookStore::defaultDirectory(paths) + "/notebook.json"; }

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
  std::string bytes;
};

void perSave(benchmark::State& state, const TimingFileOps& ops, std::size_t fileBytes) {
  const double saves = static_cast<double>(state.iterations());
  state.counters["write_ms"] = benchmark::Counter(ops.writeSeconds * 1000.0 / saves);
  state.counters["sync_ms"] = benchmark::Counter(ops.syncSeconds * 1000.0 / saves);
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
}

// The store's start: read the file, decode it into entries with their
// pieces, copy the bytes read to the backup.
void BM_NotebookLoad(benchmark::State& state) {
  Setup setup(state);
  setup.ops.reset();
  double residentMB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = bench::residentBytes();
    state.ResumeTiming();
    auto store = std::make_unique<NotebookStore>(setup.services());
    state.PauseTiming();
    residentMB = static_cast<double>(bench::residentBytes() - before) / 1e6;
    benchmark::DoNotOptimize(store->entries().size());
    store.reset();
    state.ResumeTiming();
  }
  perSave(state, setup.ops, setup.bytes.size());
  state.counters["resident_MB"] = residentMB;
  state.counters["resident_per_file"] = residentMB * 1e6 / static_cast<double>(setup.bytes.size());
}

// The floor of a start: the same file read whole and its bytes written to
// the backup atomically. Like a start, and like the load above, each read
// goes into memory the process has not used before (memory first touched
// costs much on some machines, and a start has only such memory).
void BM_NotebookLoadFloor(benchmark::State& state) {
  Setup setup(state);
  const std::string backup = NotebookStore::defaultDirectory(setup.paths) + "/notebook.backup.json";
  setup.ops.reset();
  for (auto _ : state) {
    state.PauseTiming();
    returnFreeMemoryToSystem();
    state.ResumeTiming();
    auto bytes = readFileCapped(setup.filePath(), NotebookFile::sizeLimit).value();
    writeFileAtomically(backup, bytes, 0600, setup.ops).value();
    benchmark::DoNotOptimize(bytes.size());
  }
  perSave(state, setup.ops, setup.bytes.size());
}

// Decoding alone, from bytes in memory.
void BM_NotebookDecode(benchmark::State& state) {
  Setup setup(state);
  for (auto _ : state) {
    auto days = NotebookFile::decode(setup.bytes);
    benchmark::DoNotOptimize(days);
  }
}

// A decode as a start meets it, in a process just started: its heap holds
// no memory freed before, and every record lands in memory the process has
// never touched. The benchmark runs itself again with "--probe=decode" (or
// "--probe=floor") and the notebook's path.
int probeMain(std::string_view mode, const char* path) {
  if (mode == "floor") {
    // The floor: the same file read from the page cache into memory not
    // touched before, as the program's own read meets it, and one pass over
    // its bytes.
    return bench::printProbe([&] {
      const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
      struct stat status {};
      if (fd < 0 || ::fstat(fd, &status) != 0) return false;
      const auto size = static_cast<std::size_t>(status.st_size);
      const auto buffer = std::make_unique_for_overwrite<char[]>(size);
      std::size_t filled = 0;
      for (ssize_t got; filled < size && (got = ::read(fd, buffer.get() + filled, size - filled)) > 0;)
        filled += static_cast<std::size_t>(got);
      ::close(fd);
      benchmark::DoNotOptimize(std::memchr(buffer.get(), 0, filled));
      return true;
    });
  }
  auto bytes = readFileCapped(path, NotebookFile::sizeLimit);
  if (!bytes) return 1;
  std::optional<Decoded<NotebookDays>> days;
  const int status = bench::printProbe([&] {
    days.emplace(NotebookFile::decode(*bytes));
    return days->has_value();
  });
  benchmark::DoNotOptimize(days);
  return status;
}

// "MB/s" counts the file's bytes; "faults" the pages each first touched.
void probed(benchmark::State& state, std::string_view mode) {
  Setup setup(state);
  const std::string file = setup.filePath();
  long faults = 0;
  for (auto _ : state) {
    auto result = bench::runProbe({"--probe=" + std::string(mode), file});
    if (!result) {
      state.SkipWithError("the probe failed");
      break;
    }
    state.SetIterationTime(result->seconds);
    faults += result->faults;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.bytes.size()));
  state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

void BM_NotebookDecodeCold(benchmark::State& state) { probed(state, "decode"); }
void BM_NotebookDecodeFloor(benchmark::State& state) { probed(state, "floor"); }

// Encoding the whole notebook at once (what each save did before it kept
// its pieces).
void BM_NotebookEncode(benchmark::State& state) {
  Setup setup(state);
  const NotebookDays days = NotebookFile::decode(setup.bytes).value();
  for (auto _ : state) {
    auto bytes = NotebookFile::encode(days);
    benchmark::DoNotOptimize(bytes);
  }
}

// One new entry: encode it, write the whole file, sync, rename, sync the
// folder, publish.
void BM_NotebookAddEntry(benchmark::State& state) {
  Setup setup(state);
  NotebookStore store(setup.services());
  setup.ops.reset();
  for (auto _ : state) {
    if (!store.addEntry("A new selection worth keeping", std::nullopt, false,
                        NoteSource{"Safari", "com.apple.Safari", "https://example.org"})) {
      state.SkipWithError("save failed");
      break;
    }
  }
  perSave(state, setup.ops, setup.bytes.size());
}

// The floor of a change: one atomic write of a file of the notebook's size,
// written in the large pieces a save writes.
void BM_NotebookSaveFloor(benchmark::State& state) {
  Setup setup(state);
  std::vector<std::string_view> pieces;
  const std::string_view bytes = setup.bytes;
  for (std::size_t at = 0; at < bytes.size(); at += 1 << 20) pieces.push_back(bytes.substr(at, 1 << 20));
  setup.ops.reset();
  for (auto _ : state) writeFileAtomically(setup.filePath(), pieces, 0600, setup.ops).value();
  perSave(state, setup.ops, setup.bytes.size());
}

// The one-time union merge as a start meets it, over an earlier notebook
// file of 20,000 or 40,000 entries (a file another program may have
// written): entries whose ids were chosen so that folding an id's two halves
// as (high ^ low * 0x9E3779B97F4A7C15) gives one value for all, beside the
// floor, the same merge of as many random ids. Each run merges into a
// folder without a notebook, writes it and loads it.
NotebookDays withIds(NotebookDays days, bool chosen) {
  std::uint64_t low = 1;
  for (auto& [key, entries] : days) {
    for (auto& entry : entries) {
      if (!chosen) {
        entry.id = Uuid::random();
        continue;
      }
      const std::uint64_t high = low * 0x9E3779B97F4A7C15ULL;
      Uuid::Bytes bytes{};
      for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
      }
      entry.id = Uuid(bytes);
      ++low;
    }
  }
  return days;
}

void merge(benchmark::State& state, bool chosenIds) {
  Setup setup(state);
  const std::string earlier = setup.home.path() + "/earlier-notebook.json";
  writeFileAtomically(earlier, NotebookFile::encode(withIds(notebookOf(state, setup.zone), chosenIds)).value(), 0600)
      .value();
  const std::string folder = NotebookStore::defaultDirectory(setup.paths);
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(setup.filePath().c_str());
    ::unlink((folder + "/" + std::string(NotebookStore::mergeMarkerName)).c_str());
    setup.defaults.remove(NotebookStore::mergeVersionKey);
    state.ResumeTiming();
    NotebookStore store(setup.services(), std::nullopt, std::vector<std::string>{earlier});
    benchmark::DoNotOptimize(store.entries().size());
  }
}

void BM_NotebookMergeChosenIds(benchmark::State& state) { merge(state, true); }
void BM_NotebookMergeFloor(benchmark::State& state) { merge(state, false); }

#define WF_NOTEBOOK_ENTRIES ->Args({1000, 0})->Args({10000, 0})->Args({100000, 0})
#define WF_NOTEBOOK_LONG_NOTES ->Args({2000, 10000})->Args({10000, 10000})
#define WF_NOTEBOOK_TIMING ->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_NotebookLoad) WF_NOTEBOOK_ENTRIES WF_NOTEBOOK_LONG_NOTES WF_NOTEBOOK_TIMING;
BENCHMARK(BM_NotebookLoadFloor) WF_NOTEBOOK_ENTRIES WF_NOTEBOOK_LONG_NOTES WF_NOTEBOOK_TIMING;
BENCHMARK(BM_NotebookDecode) WF_NOTEBOOK_ENTRIES WF_NOTEBOOK_LONG_NOTES WF_NOTEBOOK_TIMING;
#define WF_NOTEBOOK_PROBED ->Unit(benchmark::kMillisecond)->UseManualTime()
BENCHMARK(BM_NotebookDecodeCold) WF_NOTEBOOK_ENTRIES WF_NOTEBOOK_LONG_NOTES WF_NOTEBOOK_PROBED;
BENCHMARK(BM_NotebookDecodeFloor) WF_NOTEBOOK_ENTRIES WF_NOTEBOOK_LONG_NOTES WF_NOTEBOOK_PROBED;
BENCHMARK(BM_NotebookEncode) WF_NOTEBOOK_ENTRIES WF_NOTEBOOK_LONG_NOTES WF_NOTEBOOK_TIMING;
BENCHMARK(BM_NotebookAddEntry) WF_NOTEBOOK_ENTRIES WF_NOTEBOOK_LONG_NOTES WF_NOTEBOOK_TIMING;
BENCHMARK(BM_NotebookSaveFloor) WF_NOTEBOOK_ENTRIES WF_NOTEBOOK_LONG_NOTES WF_NOTEBOOK_TIMING;
#define WF_NOTEBOOK_MERGED ->Args({1000, 0})->Args({20000, 0})->Args({40000, 0})
BENCHMARK(BM_NotebookMergeChosenIds) WF_NOTEBOOK_MERGED WF_NOTEBOOK_TIMING;
BENCHMARK(BM_NotebookMergeFloor) WF_NOTEBOOK_MERGED WF_NOTEBOOK_TIMING;

}  // namespace
}  // namespace wf

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]).starts_with("--probe="))
    return wf::probeMain(std::string_view(argv[1]).substr(8), argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
