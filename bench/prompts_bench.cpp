// Scanning a prompt folder of 100 and 10,000 generated SKILL.md files
// (a hundred skill folders in each area folder, a few hundred bytes each):
// the first scan, which reads and parses every file, and a rescan of the
// unchanged folder, which reuses the stamp cache (one fstatat a file, no
// file opened, every prompt parsed again with its current label).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/picker/prompt_folder.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

constexpr std::size_t skillsPerArea = 100;

std::string skillText(std::size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "skill-%05zu", index);
  return std::string("---\nname: ") + name +
         "\ndescription: >\n  Use when the task at hand needs step "
         "number " + std::to_string(index) + ",\n  described over two folded lines.\n---\n"
         "# Skill " + std::to_string(index) + "\n\n"
         "Work through the selection below carefully. Keep names, numbers and dates exactly as written, "
         "and reply with the result only.\n\n{{selection}}\n";
}

// One generated folder per size, made once and removed at exit.
const test::TempDir& folderOf(std::size_t count) {
  static std::map<std::size_t, std::unique_ptr<test::TempDir>> folders;
  auto& slot = folders[count];
  if (!slot) {
    slot = std::make_unique<test::TempDir>();
    for (std::size_t i = 0; i < count; ++i) {
      char relative[64];
      std::snprintf(relative, sizeof relative, "area-%03zu/skill-%05zu/SKILL.md", i / skillsPerArea, i);
      slot->write(relative, skillText(i));
    }
  }
  return *slot;
}

PromptScan scanOnce(const std::string& path, PromptFolder::Cache& cache, benchmark::State& state) {
  auto folder = PromptFolder::open(path, FileCoordination::passThrough(), Locale("en_US"));
  if (!folder) {
    state.SkipWithError("cannot open the folder");
    return {};
  }
  auto scan = folder->scan(cache);
  if (!scan) state.SkipWithError("scan failed");
  return scan ? std::move(*scan) : PromptScan{};
}

void BM_PromptFolderFirstScan(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto& folder = folderOf(count);
  for (auto _ : state) {
    PromptFolder::Cache cache;
    auto scan = scanOnce(folder.path(), cache, state);
    if (scan.prompts.size() != count) state.SkipWithError("prompts missing");
    benchmark::DoNotOptimize(scan);
  }
  state.counters["files"] = static_cast<double>(count);
}

void BM_PromptFolderUnchangedRescan(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto& folder = folderOf(count);
  PromptFolder::Cache cache;
  scanOnce(folder.path(), cache, state);
  for (auto _ : state) {
    auto scan = scanOnce(folder.path(), cache, state);
    if (scan.prompts.size() != count) state.SkipWithError("prompts missing");
    benchmark::DoNotOptimize(scan);
  }
  state.counters["files"] = static_cast<double>(count);
}

#define WF_PROMPT_SIZES ->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_PromptFolderFirstScan) WF_PROMPT_SIZES;
BENCHMARK(BM_PromptFolderUnchangedRescan) WF_PROMPT_SIZES;

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
