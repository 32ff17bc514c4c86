#include "app/bridge/mcp_token_file_error.h"

#include <cstring>

namespace wf {

std::string MCPTokenFileError::description() const { return std::strerror(code); }

}  // namespace wf
