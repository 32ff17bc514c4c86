#pragma once
// The value of one tool-call argument as it crosses the socket. The bridge
// only needs to know that an argument is there and whether it is a string,
// so every other JSON value collapses to `other` (written as null).
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

namespace wf {

class MCPRelayArgument {
 public:
  enum class Kind { string, other };

  static MCPRelayArgument string(std::string text);
  static MCPRelayArgument other();

  Kind kind() const { return text_ ? Kind::string : Kind::other; }
  // The text of a `string` argument; nullptr for `other`.
  const std::string* text() const { return text_ ? &*text_ : nullptr; }

  // Reading a present value never fails: a JSON string is `string`,
  // anything else is `other`.
  static MCPRelayArgument fromJson(const Json& value);
  Json toJson() const;

  friend bool operator==(const MCPRelayArgument&, const MCPRelayArgument&) = default;

 private:
  MCPRelayArgument() = default;
  std::optional<std::string> text_;
};

}  // namespace wf
