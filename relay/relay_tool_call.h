#pragma once
// One tool call on its way to the application: the token read afresh, the
// arguments reduced to what the wire carries, the answer as a tool result.
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "relay/mcp_stdio_server.h"
#include "relay/relay_socket_client.h"
#include "shared/relay/mcp_relay_argument.h"

namespace wf {

// The most of a token file that is read.
inline constexpr std::size_t tokenFileReadLimit = 4096;

// The token in `file`: its first 4,096 bytes as UTF-8 (invalid sequences
// replaced), trimmed of white space and line breaks at both ends. Empty when
// the file cannot be opened or read, or is empty; the application then
// answers `unauthorized`.
std::string readConnectionToken(const std::string& file);

// Strings stay strings; every other value becomes `other`.
std::map<std::string, MCPRelayArgument> mapRelayArguments(const nlohmann::json& arguments);

// Forwards the call; every outcome, failures included, is a tool result.
// `input`, when given, is watched while the answer is waited for.
MCPToolResult relayToolCall(const std::string& name, const nlohmann::json& arguments, const std::string& tokenFile,
                            const std::string& socketPath, double timeoutSeconds = relayTimeoutSeconds,
                            MCPInputWatch* input = nullptr);

}  // namespace wf
