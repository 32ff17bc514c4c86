// wrenfold-mcp: the MCP server an assistant starts. Standard output carries
// protocol messages only; anything else goes to standard error.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/paths.h"
#include "relay/mcp_stdio_server.h"
#include "relay/relay_command_line.h"
#include "relay/relay_process.h"
#include "relay/relay_tool_call.h"
#include "relay/relay_tools.h"
#include "shared/relay/shared_container.h"

int main(int argc, char** argv) {
  wf::configureRelayProcess();

  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto tokenFile = wf::parseRelayCommandLine(arguments);
  if (!tokenFile) {
    std::fprintf(stderr, "%s\n", wf::relayUsage);
    return wf::relayUsageStatus;
  }

  const std::string socketPath = wf::relaySocketPath(wf::Paths::fromProcessEnvironment());

  wf::FdLineSink output(STDOUT_FILENO, [](int error) {
    std::fprintf(stderr, "wrenfold-mcp: can't write to standard output: %s\n", std::strerror(error));
  });
  wf::MCPStdioServer server(
      wf::relayServerInfo(), wf::relayTools(),
      [tokenFile = *tokenFile, socketPath](const std::string& name, const nlohmann::json& args,
                                           wf::MCPInputWatch& input) {
        return wf::relayToolCall(name, args, tokenFile, socketPath, wf::relayTimeoutSeconds, &input);
      },
      output);
  if (auto served = server.serve(STDIN_FILENO); !served) {
    std::fprintf(stderr, "wrenfold-mcp: can't read standard input: %s\n", served.error().description().c_str());
    return 1;
  }
  return 0;
}
