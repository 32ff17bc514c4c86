#include "shared/relay/mcp_error_code.h"

#include <string>

#include <nlohmann/json.hpp>

namespace wf {

std::string_view rawValue(MCPErrorCode code) {
  switch (code) {
    case MCPErrorCode::unauthorized: return "unauthorized";
    case MCPErrorCode::forbidden: return "forbidden";
    case MCPErrorCode::invalidInput: return "invalid_input";
    case MCPErrorCode::unsafePath: return "unsafe_path";
    case MCPErrorCode::alreadyExists: return "already_exists";
    case MCPErrorCode::notFound: return "not_found";
    case MCPErrorCode::invalidFile: return "invalid_file";
    case MCPErrorCode::requestConflict: return "request_conflict";
    case MCPErrorCode::uncertainWrite: return "uncertain_write";
    case MCPErrorCode::storageError: return "storage_error";
  }
  return "storage_error";
}

std::optional<MCPErrorCode> mcpErrorCodeFromRawValue(std::string_view raw) {
  for (MCPErrorCode code : allMCPErrorCodes) {
    if (rawValue(code) == raw) return code;
  }
  return std::nullopt;
}

void to_json(nlohmann::json& json, MCPErrorCode code) { json = std::string(rawValue(code)); }

void to_json(nlohmann::ordered_json& json, MCPErrorCode code) { json = std::string(rawValue(code)); }

void from_json(const nlohmann::json& json, MCPErrorCode& code) {
  const auto& raw = json.get_ref<const nlohmann::json::string_t&>();
  auto parsed = mcpErrorCodeFromRawValue(raw);
  if (!parsed) throw nlohmann::json::other_error::create(501, "unknown error code \"" + raw + "\"", &json);
  code = *parsed;
}

}  // namespace wf
