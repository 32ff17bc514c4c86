#include "shared/relay/mcp_relay.h"

#include "platform/base/json.h"

namespace wf {

Json MCPRelay::ErrorBody::toJson() const {
  return Json{{"error", {{"code", error.code}, {"message", error.message}}}};
}

// Only a non-finite number can fail to encode, and there is none here.
std::string MCPRelay::ErrorBody::encode() const { return dumpSorted(toJson()).value(); }

}  // namespace wf
