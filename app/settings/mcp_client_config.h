#pragma once
// The two set-up texts that make an assistant start the relay with one
// connection's token file: an entry for Claude Desktop's
// "claude_desktop_config.json" and a "claude mcp add" command line for
// Claude Code. Both name the token file's path, never the token.
#include <string>
#include <string_view>

namespace wf {

struct MCPClientConfig {
  // The server name both texts register.
  static constexpr std::string_view serverName = "wrenfold";

  // Pretty-printed JSON with sorted keys ("args" before "command"), two
  // spaces per level, " : " after each key, "/" not escaped, and no line
  // feed after the final brace.
  static std::string desktopJSON(std::string_view relayPath, std::string_view tokenFilePath);

  // "claude mcp add --scope user wrenfold -- '<relay>' --token-file
  // '<token file>'", both paths shell-quoted, no line feed.
  static std::string terminalCommand(std::string_view relayPath, std::string_view tokenFilePath);

  // The text as one word of a POSIX shell: in apostrophes, each apostrophe
  // inside written as '\''.
  static std::string shellQuoted(std::string_view text);
};

}  // namespace wf
