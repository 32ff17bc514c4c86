// The relay's reading of its standard input: 1 MiB and 4 MiB of blank lines
// (which it skips without an answer) through MCPStdioServer::serve, beside
// the floor, the same file read in the same 64 KiB pieces with each line
// found by memchr. An assistant's client may send any bytes; what matters is
// that reading grows with the input, not with its square.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "relay/mcp_stdio_server.h"
#include "shared/relay/socket_io.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

class DroppingSink final : public MCPLineSink {
 public:
  void send(std::string_view message) override { benchmark::DoNotOptimize(message.data()); }
};

struct BlankLines {
  explicit BlankLines(const benchmark::State& state)
      : path(folder.write("input", std::string(static_cast<std::size_t>(state.range(0)), '\n'))) {}
  UniqueFd open() const { return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); }
  test::TempDir folder;
  std::string path;
};

void BM_RelayReadsBlankLines(benchmark::State& state) {
  BlankLines input(state);
  DroppingSink sink;
  MCPStdioServer server({.name = "n", .title = "T", .version = "1", .instructions = ""},
                        nlohmann::ordered_json::array(),
                        [](const std::string&, const nlohmann::json&) { return MCPToolResult{}; }, sink);
  for (auto _ : state) {
    UniqueFd fd = input.open();
    if (!server.serve(fd.get())) state.SkipWithError("reading failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RelayReadsBlankLinesFloor(benchmark::State& state) {
  BlankLines input(state);
  std::vector<char> buffer(socketReadBufferSize);
  for (auto _ : state) {
    UniqueFd fd = input.open();
    std::size_t lines = 0;
    for (ssize_t n; (n = ::read(fd.get(), buffer.data(), buffer.size())) > 0;) {
      const char* at = buffer.data();
      const char* end = at + n;
      while (const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
        ++lines;
        at = static_cast<const char*>(newline) + 1;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RelayReadsBlankLines)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RelayReadsBlankLinesFloor)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
