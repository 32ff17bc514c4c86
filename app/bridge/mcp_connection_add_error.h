#pragma once
// Why a connection could not be added: its token file could not be made, or
// the list holding it could not be made durable (then neither the connection
// nor its token file is left). description() is the text the user sees.
#include <string>
#include <variant>

#include "app/bridge/mcp_token_file_error.h"
#include "platform/user_defaults.h"

namespace wf {

struct MCPConnectionAddError {
  std::variant<MCPTokenFileError, UserDefaultsFlushError> cause;

  std::string description() const;

  friend bool operator==(const MCPConnectionAddError&, const MCPConnectionAddError&) = default;
};

}  // namespace wf
