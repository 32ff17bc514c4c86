/*
 * Writes the two ways to register the relay with a client, a JSON configuration and a terminal
 * command, each quoting the paths by its own format's rules.
 */
#include "app/settings/mcp_client_config.h"

#include "platform/base/json.h"

namespace wf {
namespace {

// One string as a JSON literal, escaped as the stored formats escape.
std::expected<std::string, EncodeError> literal(std::string_view text) {
  return dumpSorted(Json(std::string(text)));
}

}  // namespace

std::string MCPClientConfig::desktopJSON(std::string_view relayPath, std::string_view tokenFilePath) {
  auto command = literal(relayPath);
  auto tokenFile = literal(tokenFilePath);
  // If either path cannot be encoded, the result is empty, not a partial configuration.
  if (!command || !tokenFile) return {};
  std::string text;
  text += "{\n";
  text += "  \"mcpServers\" : {\n";
  text += "    \"" + std::string(serverName) + "\" : {\n";
  text += "      \"args\" : [\n";
  text += "        \"--token-file\",\n";
  // The literal brings its own quotation marks, so none are added here.
  text += "        " + *tokenFile + "\n";
  text += "      ],\n";
  text += "      \"command\" : " + *command + "\n";
  text += "    }\n";
  text += "  }\n";
  text += "}";
  return text;
}

std::string MCPClientConfig::terminalCommand(std::string_view relayPath, std::string_view tokenFilePath) {
  // The lone -- ends the options of claude itself, so --token-file is passed to the relay.
  return "claude mcp add --scope user " + std::string(serverName) + " -- " + shellQuoted(relayPath) +
         " --token-file " + shellQuoted(tokenFilePath);
}

std::string MCPClientConfig::shellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // A single quote cannot appear inside single quotes, so it closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  return quoted;
}

}  // namespace wf
