// Feeds arbitrary lines to the JSON-RPC server. Every reply must be one
// JSON-RPC 2.0 object on a single line, and a line gets at most one reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/json.h"
#include "relay/mcp_stdio_server.h"
#include "relay/relay_tools.h"

namespace {

class CheckingSink : public wf::MCPLineSink {
 public:
  void send(std::string_view message) override {
    if (message.find('\n') != std::string_view::npos) std::abort();
    auto parsed = wf::parseJson(message);
    if (!parsed || !parsed->is_object() || (*parsed)["jsonrpc"] != "2.0" || !parsed->contains("id")) std::abort();
    if (parsed->contains("result") == parsed->contains("error")) std::abort();
    ++replies;
  }
  int replies = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckingSink sink;
  wf::MCPStdioServer server(
      wf::relayServerInfo(), wf::relayTools(),
      [](const std::string& name, const nlohmann::json& arguments) {
        if (!arguments.is_object()) std::abort();
        return wf::MCPToolResult{.text = name, .isError = arguments.empty()};
      },
      sink);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    auto end = input.find('\n');
    auto line = input.substr(0, end);
    int before = sink.replies;
    server.handleLine(line);
    if (sink.replies - before > 1) std::abort();
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  return 0;
}
