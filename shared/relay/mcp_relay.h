#pragma once
// The error body every failed call carries as its text, whoever produced
// it: {"error":{"code":...,"message":...}}.
#include <string>

#include "platform/base/json_fwd.h"
#include "shared/relay/mcp_error_code.h"

namespace wf {

struct MCPRelay {
  MCPRelay() = delete;

  struct ErrorBody {
    struct Detail {
      MCPErrorCode code = MCPErrorCode::storageError;
      // A sentence for the person using the assistant.
      std::string message;
      friend bool operator==(const Detail&, const Detail&) = default;
    };
    Detail error;

    Json toJson() const;
    // Keys sorted (so "code" precedes "message"), slashes unescaped,
    // invalid UTF-8 replaced.
    std::string encode() const;

    friend bool operator==(const ErrorBody&, const ErrorBody&) = default;
  };
};

}  // namespace wf
