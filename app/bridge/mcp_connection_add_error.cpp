/*
 * Words the failure: a token file error speaks for itself, while a flush error gets a lead-in.
 */
#include "app/bridge/mcp_connection_add_error.h"

namespace wf {

std::string MCPConnectionAddError::description() const {
  if (const auto* tokenFile = std::get_if<MCPTokenFileError>(&cause)) return tokenFile->description();
  return "The connection couldn't be saved: " + std::get<UserDefaultsFlushError>(cause).description();
}

}  // namespace wf
