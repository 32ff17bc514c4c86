#include "shared/relay/mcp_relay_response.h"

namespace wf {

Json MCPRelayResponse::toJson() const { return Json{{"isError", isError}, {"text", text}}; }

// Only a non-finite number can fail to encode, and there is none here.
std::string MCPRelayResponse::encode() const { return dumpSorted(toJson()).value(); }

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
