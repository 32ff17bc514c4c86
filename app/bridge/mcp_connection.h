#pragma once
// One connection: the user's grant to one assistant. Only the SHA-256 of its
// token is kept; the token itself lives in the token file and the relay.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_space.h"
#include "platform/base/date.h"
#include "platform/base/json_fwd.h"
#include "platform/base/uuid.h"

namespace wf {

struct MCPConnection {
  // Made at creation; names the token file.
  Uuid id;
  std::string name;
  // In declaration order of MCPSpace, without repeats.
  std::vector<MCPSpace> spaces;
  // Empty, or exactly notebook.
  std::vector<MCPSpace> writeSpaces;
  Date created;
  // When a request last authenticated with it.
  std::optional<Date> lastUsed;
  // SHA-256 of the token's UTF-8 bytes, 64 lower-case hexadecimal digits.
  std::string tokenHash;

  // For a row of the connections screen: each space capitalised, with
  // " (read and add notes)" after a space that may also be written, joined
  // with ", ": "Notebook (read and add notes), Prompts".
  std::string accessSummary() const;

  // Members by field name in field order, "lastUsed" left out when none.
  OrderedJson toJson() const;
  // "writeSpaces" and "lastUsed" may be missing; every other key is required.
  static Decoded<MCPConnection> fromJson(const Json& json);

  // A whole list, as stored.
  static std::expected<std::string, EncodeError> encodeList(const std::vector<MCPConnection>& connections);
  static Decoded<std::vector<MCPConnection>> decodeList(std::string_view bytes);

  friend bool operator==(const MCPConnection&, const MCPConnection&) = default;
};

// Spaces as JSON: an array of raw texts. Shared with the activity log.
OrderedJson encodeSpaces(const std::vector<MCPSpace>& spaces);
Decoded<MCPSpace> decodeSpace(const Json& value);

}  // namespace wf
