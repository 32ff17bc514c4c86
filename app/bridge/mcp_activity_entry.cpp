/*
 * Turns activity log lines into JSON and back, and words the space column of a line. encodeList()
 * gathers each entry's toJson() into one ordered array; decodeList() parses the text and hands the
 * elements to fromJson(). A value that is none is left out when writing and accepted as missing
 * when reading, so an entry comes back equal.
 */
#include "app/bridge/mcp_activity_entry.h"

#include "app/bridge/mcp_connection.h"
#include "platform/base/json.h"

namespace wf {

std::string MCPActivityEntry::spaceLabel() const {
  if (space) return std::string(rawValue(*space));
  return tool == "list_spaces" ? "all" : "\u2013";
}

OrderedJson MCPActivityEntry::toJson() const {
  OrderedJson object = OrderedJson::object();
  object["id"] = id.string();
  object["time"] = time.secondsSinceReferenceDate;
  if (connection) object["connection"] = *connection;
  object["tool"] = tool;
  if (space) object["space"] = std::string(rawValue(*space));
  object["result"] = result;
  return object;
}

// Stops at the first member that fails and passes its error on, so a half-filled entry is never
// returned.
Decoded<MCPActivityEntry> MCPActivityEntry::fromJson(const Json& json) {
  MCPActivityEntry entry;
  auto id = requiredMember(json, "id", decodeUuid);
  if (!id) return propagate(id);
  entry.id = *id;
  auto time = requiredMember(json, "time", decodeDate);
  if (!time) return propagate(time);
  entry.time = *time;
  // There are two layers here: the outer result fails on a bad value, while the inner optional is
  // simply none when the member is missing.
  auto connection = optionalMember(json, "connection", decodeString);
  if (!connection) return propagate(connection);
  entry.connection = std::move(*connection);
  auto tool = requiredMember(json, "tool", decodeString);
  if (!tool) return propagate(tool);
  entry.tool = std::move(*tool);
  auto space = optionalMember(json, "space", decodeSpace);
  if (!space) return propagate(space);
  entry.space = *space;
  auto result = requiredMember(json, "result", decodeString);
  if (!result) return propagate(result);
  entry.result = std::move(*result);
  return entry;
}

std::expected<std::string, EncodeError> MCPActivityEntry::encodeList(const std::vector<MCPActivityEntry>& entries) {
  OrderedJson array = OrderedJson::array();
  for (const MCPActivityEntry& entry : entries) array.push_back(entry.toJson());
  return dumpInOrder(array);
}

Decoded<std::vector<MCPActivityEntry>> MCPActivityEntry::decodeList(std::string_view bytes) {
  auto document = parseJson(bytes);
  if (!document) return propagate(document);
  return decodeArrayOf(*document, MCPActivityEntry::fromJson);
}

}  // namespace wf
