/*
 * Turns connections into JSON and back, and words what a connection may access. The list functions
 * apply toJson() and fromJson() to each element, and those two use encodeSpaces() and
 * decodeSpace() for the space arrays. Decoding hands the first error up to the caller, so a stored
 * list is either read or refused with a reason.
 */
#include "app/bridge/mcp_connection.h"

#include <algorithm>

#include "platform/base/json.h"

namespace wf {

OrderedJson encodeSpaces(const std::vector<MCPSpace>& spaces) {
  OrderedJson array = OrderedJson::array();
  for (MCPSpace space : spaces) array.push_back(std::string(rawValue(space)));
  return array;
}

// Fails in two ways: the value is not a string, or the string names no space. Neither falls back
// to a default space, so a grant is never read as a different one.
Decoded<MCPSpace> decodeSpace(const Json& value) {
  auto text = decodeString(value);
  if (!text) return propagate(text);
  auto space = mcpSpaceFromRawValue(*text);
  if (!space) {
    return std::unexpected(DecodeError::dataCorrupted("Cannot initialize MCPSpace from invalid String value " + *text));
  }
  return *space;
}

std::string MCPConnection::accessSummary() const {
  std::string summary;
  for (MCPSpace space : spaces) {
    if (!summary.empty()) summary += ", ";
    summary += spaceTitle(space);
    // The loop runs over `spaces`, so a space found only in writeSpaces is not shown at all.
    if (std::ranges::find(writeSpaces, space) != writeSpaces.end()) summary += " (read and add notes)";
  }
  return summary;
}

OrderedJson MCPConnection::toJson() const {
  OrderedJson object = OrderedJson::object();
  object["id"] = id.string();
  object["name"] = name;
  object["spaces"] = encodeSpaces(spaces);
  object["writeSpaces"] = encodeSpaces(writeSpaces);
  object["created"] = created.secondsSinceReferenceDate;
  if (lastUsed) object["lastUsed"] = lastUsed->secondsSinceReferenceDate;
  object["tokenHash"] = tokenHash;
  return object;
}

// Each member is checked before it is moved into the connection, and the first failure ends the
// read.
Decoded<MCPConnection> MCPConnection::fromJson(const Json& json) {
  MCPConnection connection;
  auto id = requiredMember(json, "id", decodeUuid);
  if (!id) return propagate(id);
  connection.id = *id;
  auto name = requiredMember(json, "name", decodeString);
  if (!name) return propagate(name);
  connection.name = std::move(*name);
  auto decodeSpaces = [](const Json& value) { return decodeArrayOf(value, decodeSpace); };
  auto spaces = requiredMember(json, "spaces", decodeSpaces);
  if (!spaces) return propagate(spaces);
  connection.spaces = std::move(*spaces);
  auto writeSpaces = optionalMember(json, "writeSpaces", decodeSpaces);
  if (!writeSpaces) return propagate(writeSpaces);
  // A stored connection without this key gets an empty list, which means it may read its spaces
  // but write to none.
  connection.writeSpaces = std::move(*writeSpaces).value_or(std::vector<MCPSpace>{});
  auto created = requiredMember(json, "created", decodeDate);
  if (!created) return propagate(created);
  connection.created = *created;
  auto lastUsed = optionalMember(json, "lastUsed", decodeDate);
  if (!lastUsed) return propagate(lastUsed);
  // None here means that no request has authenticated with the connection yet.
  connection.lastUsed = *lastUsed;
  auto tokenHash = requiredMember(json, "tokenHash", decodeString);
  if (!tokenHash) return propagate(tokenHash);
  connection.tokenHash = std::move(*tokenHash);
  return connection;
}

std::expected<std::string, EncodeError> MCPConnection::encodeList(const std::vector<MCPConnection>& connections) {
  OrderedJson array = OrderedJson::array();
  for (const MCPConnection& connection : connections) array.push_back(connection.toJson());
  return dumpInOrder(array);
}

// Text that is not JSON and a member that does not fit come back through the same error type, so
// the caller needs only one check.
Decoded<std::vector<MCPConnection>> MCPConnection::decodeList(std::string_view bytes) {
  auto document = parseJson(bytes);
  if (!document) return propagate(document);
  return decodeArrayOf(*document, MCPConnection::fromJson);
}

}  // namespace wf
