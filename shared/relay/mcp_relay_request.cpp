#include "shared/relay/mcp_relay_request.h"

#include "platform/base/json.h"
#include "platform/base/json_string.h"

namespace wf {

Json MCPRelayRequest::toJson() const {
  Json args = Json::object();
  for (const auto& [name, value] : arguments) args[name] = value.toJson();
  return Json{{"token", token}, {"tool", tool}, {"arguments", std::move(args)}};
}

// Written directly, in the JSON writer's form (keys sorted, compact): the
// content of a note is escaped once, without a document built around it.
std::expected<std::string, EncodeError> MCPRelayRequest::encode() const {
  std::string out = R"({"arguments":{)";
  bool first = true;
  for (const auto& [name, value] : arguments) {
    if (!first) out.push_back(',');
    first = false;
    appendJsonString(out, name);
    out.push_back(':');
    if (const std::string* text = value.text()) {
      appendJsonString(out, *text);
    } else {
      out += "null";
    }
  }
  out += R"(},"token":)";
  appendJsonString(out, token);
  out += R"(,"tool":)";
  appendJsonString(out, tool);
  out.push_back('}');
  return out;
}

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
