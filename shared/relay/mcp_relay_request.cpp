#include "shared/relay/mcp_relay_request.h"

namespace wf {

Json MCPRelayRequest::toJson() const {
  Json args = Json::object();
  for (const auto& [name, value] : arguments) args[name] = value.toJson();
  return Json{{"token", token}, {"tool", tool}, {"arguments", std::move(args)}};
}

std::expected<std::string, EncodeError> MCPRelayRequest::encode() const { return dumpSorted(toJson()); }

Decoded<MCPRelayRequest> MCPRelayRequest::fromJson(const Json& json) {
  auto token = requiredMember(json, "token", decodeString);
  if (!token) return propagate(token);
  auto tool = requiredMember(json, "tool", decodeString);
  if (!tool) return propagate(tool);
  auto arguments = requiredMember(json, "arguments", decodeObject);
  if (!arguments) return propagate(arguments);
  MCPRelayRequest request{.token = std::move(*token), .tool = std::move(*tool), .arguments = {}};
  for (const auto& [name, value] : (*arguments)->items()) {
    request.arguments.insert_or_assign(name, MCPRelayArgument::fromJson(value));
  }
  return request;
}

Decoded<MCPRelayRequest> MCPRelayRequest::decode(std::string_view bytes) {
  auto json = parseJson(bytes);
  if (!json) return propagate(json);
  return fromJson(*json);
}

}  // namespace wf
