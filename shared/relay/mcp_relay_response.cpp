#include "shared/relay/mcp_relay_response.h"

#include "platform/base/json.h"
#include "platform/base/json_string.h"

namespace wf {

Json MCPRelayResponse::toJson() const { return Json{{"isError", isError}, {"text", text}}; }

// Written directly, in the JSON writer's form (keys sorted, compact): the
// text, often a whole file, is escaped without a document built around it.
std::string MCPRelayResponse::encode() const {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 32);
  out += isError ? R"({"isError":true,"text":)" : R"({"isError":false,"text":)";
  appendJsonString(out, text);
  out.push_back('}');
  return out;
}

Decoded<MCPRelayResponse> MCPRelayResponse::fromJson(const Json& json) {
  auto isError = requiredMember(json, "isError", decodeBool);
  if (!isError) return propagate(isError);
  auto text = requiredMember(json, "text", decodeString);
  if (!text) return propagate(text);
  return MCPRelayResponse{.isError = *isError, .text = std::move(*text)};
}

Decoded<MCPRelayResponse> MCPRelayResponse::decode(std::string_view bytes) {
  auto json = parseJson(bytes);
  if (!json) return propagate(json);
  return fromJson(*json);
}

}  // namespace wf
