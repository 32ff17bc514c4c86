/*
 * Turns one tool call into one socket exchange: relayToolCall reads the token file, maps the
 * arguments, passes both to exchangeWithApp and moves the answer into a tool result. An unreadable
 * token file does not stop the call, which then carries an empty token.
 */
#include "relay/relay_tool_call.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/files.h"
#include "platform/base/text.h"

namespace wf {

std::string readConnectionToken(const std::string& file) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return {};
  std::string bytes(tokenFileReadLimit, '\0');
  std::size_t filled = 0;
  // read() may give less than was asked for, so it is repeated until the buffer is full or the
  // file ends.
  while (filled < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    // A folder gets this far: it opens for reading, but reading it fails with EISDIR.
    if (n < 0) return {};
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return std::string(trimWhiteSpaceAndNewlines(decodeUtf8Lossy(bytes)));
}

std::map<std::string, MCPRelayArgument> mapRelayArguments(const nlohmann::json& arguments) {
  std::map<std::string, MCPRelayArgument> mapped;
  if (!arguments.is_object()) return mapped;
  for (const auto& [name, value] : arguments.items()) mapped.insert_or_assign(name, MCPRelayArgument::fromJson(value));
  return mapped;
}

MCPToolResult relayToolCall(const std::string& name, const nlohmann::json& arguments, const std::string& tokenFile,
                            const std::string& socketPath, double timeoutSeconds, MCPInputWatch* input) {
  MCPRelayRequest request{
      .token = readConnectionToken(tokenFile), .tool = name, .arguments = mapRelayArguments(arguments)};
  auto answer = exchangeWithApp(request, socketPath, timeoutSeconds, input);
  return {.text = std::move(answer.text), .isError = answer.isError, .textIsLiteral = answer.textIsLiteral};
}

}  // namespace wf
