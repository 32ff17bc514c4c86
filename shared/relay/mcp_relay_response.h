#pragma once
// The application's answer to one tool call. The relay hands both members to
// the assistant unchanged.
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"

namespace wf {

struct MCPRelayResponse {
  bool isError = false;
  // A JSON document in text form: the tool's result, or an error body.
  std::string text;

  Json toJson() const;
  // Compact JSON, keys sorted; invalid UTF-8 in `text` is written as U+FFFD.
  std::string encode() const;

  // Both members are required with their exact JSON types; other members
  // are ignored.
  static Decoded<MCPRelayResponse> fromJson(const Json& json);
  // Parses and reads one whole JSON document; empty input does not decode.
  static Decoded<MCPRelayResponse> decode(std::string_view bytes);

  friend bool operator==(const MCPRelayResponse&, const MCPRelayResponse&) = default;
};

}  // namespace wf
