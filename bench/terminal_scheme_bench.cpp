// Reading a terminal colour scheme as a person waits for it. First
// Ghostty's configured theme looked up and loaded as at every start (the
// configuration and the theme file read, parsed and read as a scheme): a
// working binary colour file of 1.5 KB, then the same file with one more
// array of 250,000 one-byte references to a shared true (250 KB, within a
// theme file's cap). Then the same files loaded from memory as an imported
// scheme is, and one whose array fills the most values a property list may
// hold (1,048,576), each beside libplist's bare parse and free of the same
// bytes: the floor of any reader built on libplist.
//
// Every iteration runs in a child forked for it, so each read meets memory
// as the first read after start does (an earlier iteration's freed memory,
// already mapped, would hide the cost of mapping the values' memory, which
// at the value cap is most of the time).
#include <benchmark/benchmark.h>
#include <plist/plist.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/caret/ghostty_config.h"
#include "app/caret/terminal_scheme.h"
#include "platform/base/property_list_limits.h"
#include "tests/support/hand_built_binary_plist.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// Values of the colour file besides the extra array's items: the top
// dictionary, its nineteen keys, eighteen colours of seven values each, and
// the array itself.
constexpr std::size_t colourFileValues = 1 + 19 + 18 * 7 + 1;
constexpr std::int64_t atTheValueCap = static_cast<std::int64_t>(maxPropertyListValues - colourFileValues);

const std::string& colourFile(std::size_t references) {
  static std::map<std::size_t, std::string> files;
  auto& file = files[references];
  if (file.empty()) file = test::binaryColourFile(references);
  return file;
}

// A home whose Ghostty configuration names the theme "Wide", made once per
// size and removed at exit.
const test::TempDir& homeWithTheme(std::size_t references) {
  static std::map<std::size_t, std::unique_ptr<test::TempDir>> homes;
  auto& home = homes[references];
  if (!home) {
    home = std::make_unique<test::TempDir>();
    home->write(".config/ghostty/themes/Wide", colourFile(references));
    home->write(".config/ghostty/config", "theme = Wide\n");
  }
  return *home;
}

// The wall time of `work` in a child forked for it; none when the child
// could not run or `work` failed.
std::optional<double> secondsInAChild(const std::function<bool()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    auto start = std::chrono::steady_clock::now();
    bool done = work();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done) (void)!::write(pipe[1], &seconds, sizeof seconds);
    ::_exit(0);
  }
  ::close(pipe[1]);
  double seconds = 0;
  ssize_t got = -1;
  if (child > 0) {
    do got = ::read(pipe[0], &seconds, sizeof seconds);
    while (got < 0 && errno == EINTR);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(pipe[0]);
  if (got != static_cast<ssize_t>(sizeof seconds)) return std::nullopt;
  return seconds;
}

void measureInChildren(benchmark::State& state, const std::string& bytes, const std::function<bool()>& work) {
  for (auto _ : state) {
    auto seconds = secondsInAChild(work);
    if (!seconds) {
      state.SkipWithError("the work failed");
      return;
    }
    state.SetIterationTime(*seconds);
  }
  state.counters["file_KB"] = static_cast<double>(bytes.size()) / 1000;
}

void BM_GhosttyThemeLookup(benchmark::State& state) {
  const auto references = static_cast<std::size_t>(state.range(0));
  const GhosttyConfig config{homeWithTheme(references).path(), {}, std::nullopt};
  measureInChildren(state, colourFile(references), [&] { return config.loadTheme().scheme.has_value(); });
}

void BM_SchemeLoad(benchmark::State& state) {
  const std::string& bytes = colourFile(static_cast<std::size_t>(state.range(0)));
  measureInChildren(state, bytes, [&] { return TerminalScheme::load(bytes, "Wide").has_value(); });
}

void BM_LibplistParseAndFree(benchmark::State& state) {
  const std::string& bytes = colourFile(static_cast<std::size_t>(state.range(0)));
  measureInChildren(state, bytes, [&] {
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) return false;
    plist_free(root);
    return true;
  });
}

BENCHMARK(BM_GhosttyThemeLookup)->Arg(0)->Arg(250'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchemeLoad)->Arg(0)->Arg(250'000)->Arg(atTheValueCap)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibplistParseAndFree)
    ->Arg(0)
    ->Arg(250'000)
    ->Arg(atTheValueCap)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
