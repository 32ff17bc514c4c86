#pragma once
// One tool call as the relay sends it to the application: the connection's
// token, the tool name as the assistant called it, and the arguments.
#include <expected>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"
#include "shared/relay/mcp_relay_argument.h"

namespace wf {

struct MCPRelayRequest {
  // 64 lowercase hex digits from a good token file; empty when the relay
  // could not read one (the application then answers `unauthorized`).
  std::string token;
  std::string tool;
  std::map<std::string, MCPRelayArgument> arguments;

  Json toJson() const;
  // Compact JSON, "arguments" always an object. Invalid UTF-8 in a text is
  // written as U+FFFD.
  std::expected<std::string, EncodeError> encode() const;

  // All three members are required with their exact JSON types ("arguments"
  // an object); other members are ignored.
  static Decoded<MCPRelayRequest> fromJson(const Json& json);
  // Parses and reads one whole JSON document.
  static Decoded<MCPRelayRequest> decode(std::string_view bytes);

  friend bool operator==(const MCPRelayRequest&, const MCPRelayRequest&) = default;
};

}  // namespace wf
