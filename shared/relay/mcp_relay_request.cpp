#include "shared/relay/mcp_relay_request.h"

#include "platform/base/json.h"

namespace wf {

Json MCPRelayRequest::toJson() const {
  Json args = Json::object();
  for (const auto& [name, value] : arguments) args[name] = value.toJson();
  return Json{{"token", token}, {"tool", tool}, {"arguments", std::move(args)}};
}

std::expected<std::string, EncodeError> MCPRelayRequest::encode() const { return dumpSorted(toJson()); }

Decoded<MCPRelayRequest> MCPRelayRequest::fromJson(const Json& json) {
  auto token = requiredMember(json, "token", decodeString);
  if (!token) return std::unexpected(std::move(token.error()));
  auto tool = requiredMember(json, "tool", decodeString);
  if (!tool) return std::unexpected(std::move(tool.error()));
  auto arguments = requiredMember(json, "arguments", decodeObject);
  if (!arguments) return std::unexpected(std::move(arguments.error()));
  MCPRelayRequest request{.token = std::move(*token), .tool = std::move(*tool), .arguments = {}};
  for (const auto& [name, value] : (*arguments)->items()) {
    request.arguments.insert_or_assign(name, MCPRelayArgument::fromJson(value));
  }
  return request;
}

Decoded<MCPRelayRequest> MCPRelayRequest::decode(std::string_view bytes) {
  auto json = parseJson(bytes);
  if (!json) return std::unexpected(std::move(json.error()));
  return fromJson(*json);
}

}  // namespace wf
