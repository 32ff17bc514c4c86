#pragma once
// The stable failure codes an assistant sees. The raw text is the wire form;
// anything but an exact, case-sensitive match is no code at all.
#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace wf {

enum class MCPErrorCode {
  unauthorized,
  forbidden,
  invalidInput,
  unsafePath,
  alreadyExists,
  notFound,
  invalidFile,
  requestConflict,
  uncertainWrite,
  storageError,
};

// Every code, in declaration order.
inline constexpr std::array<MCPErrorCode, 10> allMCPErrorCodes = {
    MCPErrorCode::unauthorized,  MCPErrorCode::forbidden,       MCPErrorCode::invalidInput,
    MCPErrorCode::unsafePath,    MCPErrorCode::alreadyExists,   MCPErrorCode::notFound,
    MCPErrorCode::invalidFile,   MCPErrorCode::requestConflict, MCPErrorCode::uncertainWrite,
    MCPErrorCode::storageError,
};

std::string_view rawValue(MCPErrorCode code);
std::optional<MCPErrorCode> mcpErrorCodeFromRawValue(std::string_view raw);

// JSON form: the raw text. Reading anything else throws nlohmann's
// type_error (not a string) or other_error (unknown text).
void to_json(nlohmann::json& json, MCPErrorCode code);
void from_json(const nlohmann::json& json, MCPErrorCode& code);
void to_json(nlohmann::ordered_json& json, MCPErrorCode code);

}  // namespace wf
