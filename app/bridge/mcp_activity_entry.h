#pragma once
// One line of the activity log: what one relay request did. It never holds
// file names, contents, arguments or tokens.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_space.h"
#include "platform/base/date.h"
#include "platform/base/json_fwd.h"
#include "platform/base/uuid.h"

namespace wf {

struct MCPActivityEntry {
  Uuid id;
  // When the request was handled.
  Date time;
  // The authenticated connection's name; none when the token matched none.
  std::optional<std::string> connection;
  // The tool name as the tool service logs it.
  std::string tool;
  // The space the request named, if any.
  std::optional<MCPSpace> space;
  // "ok", an error code's raw text, or the result word of a replayed answer.
  std::string result;

  // The space column: the space's raw text; with none, "all" for
  // "list_spaces" and "–" (EN DASH) otherwise.
  std::string spaceLabel() const;

  // Members by field name in field order; "connection" and "space" left out when none.
  OrderedJson toJson() const;
  // "connection" and "space" may be missing; the rest are required.
  static Decoded<MCPActivityEntry> fromJson(const Json& json);

  static std::expected<std::string, EncodeError> encodeList(const std::vector<MCPActivityEntry>& entries);
  static Decoded<std::vector<MCPActivityEntry>> decodeList(std::string_view bytes);

  friend bool operator==(const MCPActivityEntry&, const MCPActivityEntry&) = default;
};

}  // namespace wf
