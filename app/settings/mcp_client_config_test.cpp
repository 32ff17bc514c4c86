/*
 * Compares both set-up texts, whole string against whole string, over a table of path pairs. Each
 * row gives the same relay and token path to desktopJSON and terminalCommand, so one input shows
 * how the JSON and the shell quoting differ. A change in key order, spacing or a final line feed
 * fails the comparison.
 */
#include "app/settings/mcp_client_config.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(MCPClientConfig, TextsAreByteExact) {
  struct Case {
    const char* name;
    const char* relay;
    const char* tokenFile;
    const char* desktop;
    const char* terminal;
  };
  // The two quotings escape different characters. In the second row JSON escapes the double quotes
  // and leaves the apostrophe, while the shell word does the reverse; in the third, JSON doubles
  // the backslash and the shell word keeps it single. A hex escape in a C++ literal takes in every
  // hex digit after it, so \xA9 may stand before "t" but not before a letter from a to f.
  const Case cases[] = {
      {"plain paths, slashes unescaped", "/usr/bin/wrenfold-mcp",
       "/home/ann/.local/share/Wrenfold/connections/0A1B.token",
       "{\n"
       "  \"mcpServers\" : {\n"
       "    \"wrenfold\" : {\n"
       "      \"args\" : [\n"
       "        \"--token-file\",\n"
       "        \"/home/ann/.local/share/Wrenfold/connections/0A1B.token\"\n"
       "      ],\n"
       "      \"command\" : \"/usr/bin/wrenfold-mcp\"\n"
       "    }\n"
       "  }\n"
       "}",
       "claude mcp add --scope user wrenfold -- '/usr/bin/wrenfold-mcp' --token-file "
       "'/home/ann/.local/share/Wrenfold/connections/0A1B.token'"},
      {"a space in the relay path, an apostrophe and a quote in the token path", "/opt/my apps/wrenfold-mcp",
       "/home/o'neil/\"x\"/T.token",
       "{\n"
       "  \"mcpServers\" : {\n"
       "    \"wrenfold\" : {\n"
       "      \"args\" : [\n"
       "        \"--token-file\",\n"
       "        \"/home/o'neil/\\\"x\\\"/T.token\"\n"
       "      ],\n"
       "      \"command\" : \"/opt/my apps/wrenfold-mcp\"\n"
       "    }\n"
       "  }\n"
       "}",
       "claude mcp add --scope user wrenfold -- '/opt/my apps/wrenfold-mcp' --token-file "
       "'/home/o'\\''neil/\"x\"/T.token'"},
      {"non-ASCII stays UTF-8, a backslash is escaped", "/tmp/\xC3\xA9t\xC3\xA9\\/mcp", "/t",
       "{\n"
       "  \"mcpServers\" : {\n"
       "    \"wrenfold\" : {\n"
       "      \"args\" : [\n"
       "        \"--token-file\",\n"
       "        \"/t\"\n"
       "      ],\n"
       "      \"command\" : \"/tmp/\xC3\xA9t\xC3\xA9\\\\/mcp\"\n"
       "    }\n"
       "  }\n"
       "}",
       "claude mcp add --scope user wrenfold -- '/tmp/\xC3\xA9t\xC3\xA9\\/mcp' --token-file '/t'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MCPClientConfig::desktopJSON(c.relay, c.tokenFile), c.desktop);
    EXPECT_EQ(MCPClientConfig::terminalCommand(c.relay, c.tokenFile), c.terminal);
  }
}

}  // namespace
}  // namespace wf
