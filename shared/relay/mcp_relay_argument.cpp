#include "shared/relay/mcp_relay_argument.h"

#include <utility>

#include "platform/base/json.h"

namespace wf {

MCPRelayArgument MCPRelayArgument::string(std::string text) {
  MCPRelayArgument argument;
  argument.text_ = std::move(text);
  return argument;
}

MCPRelayArgument MCPRelayArgument::other() { return MCPRelayArgument(); }

MCPRelayArgument MCPRelayArgument::fromJson(const Json& value) {
  if (value.is_string()) return string(value.get<std::string>());
  return other();
}

Json MCPRelayArgument::toJson() const {
  if (text_) return *text_;
  return nullptr;
}

}  // namespace wf
