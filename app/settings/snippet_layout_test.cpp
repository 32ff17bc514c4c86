/*
 * Checks SnippetLayout from two sides: how a snippet breaks at a given width, and which snippet
 * text a range of the shown text copies. The first test runs a table of snippets and widths
 * through the layout and compares the shown text; the second picks ranges that cross a break or
 * begin inside one. Both go through copied(), which leads two shown positions back to the snippet,
 * so a break that lost or added a unit would be caught.
 */
#include "app/settings/snippet_layout.h"

#include <gtest/gtest.h>

#include "app/settings/mcp_client_config.h"
#include "platform/base/text.h"

namespace wf {
namespace {

// In the JSON the quoted path takes 56 columns after 8 of indentation, 64 in all, so at 60 it has
// to break; up to its last slash it fills 53.
const std::string tokenFile = "/home/ann/.local/share/Wrenfold/connections/0A1B.token";
const std::string relay = "/usr/bin/wrenfold-mcp";

std::string shownText(const SnippetLayout& layout) { return fromUtf16(layout.shown()); }

// The snippet's text between the positions of two shown positions: what a
// selection of the shown text copies.
std::string copied(const std::string& snippet, const SnippetLayout& layout, std::size_t from, std::size_t to) {
  // Positions count UTF-16 units, so the cut is made before converting back. `from` must not lead
  // past `to`: the unsigned difference would wrap and substr would run on to the end.
  const std::u16string units = toUtf16(snippet);
  const std::size_t start = layout.snippetPosition(from);
  const std::size_t end = layout.snippetPosition(to);
  return fromUtf16(std::u16string_view(units).substr(start, end - start));
}

TEST(SnippetLayout, LongLinesBreakAtSpacesAndKeepTheirIndentation) {
  struct Case {
    const char* name;
    std::string snippet;
    std::size_t columns;
    std::string shown;
  };
  const Case cases[] = {
      {"a snippet that fits is shown as it is", MCPClientConfig::desktopJSON(relay, tokenFile), 80,
       MCPClientConfig::desktopJSON(relay, tokenFile)},
      {"the token path continues under its own indentation, after a slash",
       MCPClientConfig::desktopJSON(relay, tokenFile), 60,
       "{\n"
       "  \"mcpServers\" : {\n"
       "    \"wrenfold\" : {\n"
       "      \"args\" : [\n"
       "        \"--token-file\",\n"
       "        \"/home/ann/.local/share/Wrenfold/connections/\n"
       "        0A1B.token\"\n"
       "      ],\n"
       "      \"command\" : \"/usr/bin/wrenfold-mcp\"\n"
       "    }\n"
       "  }\n"
       "}"},
      {"the command breaks only at spaces: \"--\" and \"--token-file\" stay whole",
       MCPClientConfig::terminalCommand(relay, tokenFile), 60,
       "claude mcp add --scope user wrenfold --\n"
       "'/usr/bin/wrenfold-mcp' --token-file\n"
       "'/home/ann/.local/share/Wrenfold/connections/0A1B.token'"},
      {"a word with neither space nor slash breaks at the edge", "    abcdefghijklmnop", 10,
       "    abcdef\n"
       "    ghijkl\n"
       "    mnop"},
      {"a line indented past half the width continues at column 0", "        \"abcdefghij\"", 12,
       "        \"abc\n"
       "defghij\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The UTF-16 temporary may go after this line, since the layout keeps positions and a string
    // of its own.
    const SnippetLayout layout(toUtf16(c.snippet), c.columns);
    EXPECT_EQ(shownText(layout), c.shown);
    for (const SnippetLayout::Line& line : layout.lines()) EXPECT_LE(line.end - line.start + line.indent, c.columns);
    // The whole shown text copies as the whole snippet.
    EXPECT_EQ(copied(c.snippet, layout, 0, layout.shown().size()), c.snippet);
  }
}

TEST(SnippetLayout, ASelectionAcrossABreakCopiesTheSnippetsOwnText) {
  const std::string command = MCPClientConfig::terminalCommand(relay, tokenFile);
  const SnippetLayout layout(toUtf16(command), 60);
  // Offsets found in this UTF-8 string serve as layout positions because the text is ASCII, one
  // byte to a unit.
  const std::string shown = shownText(layout);
  // From "--" at the end of the first line to "'/usr" on the second: the
  // space the break stands for comes back, the line feed does not.
  const std::size_t from = shown.find("--\n");
  const std::size_t to = shown.find("'/usr") + 5;
  EXPECT_EQ(copied(command, layout, from, to), "-- '/usr");
  // From inside the continuation's indentation of the JSON to its end.
  const std::string json = MCPClientConfig::desktopJSON(relay, tokenFile);
  const SnippetLayout jsonLayout(toUtf16(json), 60);
  const std::string jsonShown = shownText(jsonLayout);
  const std::size_t continued = jsonShown.find("\n        0A1B");
  EXPECT_EQ(copied(json, jsonLayout, continued + 3, jsonShown.find("0A1B") + 4), "0A1B");
  // Only the line feed is selected. A break after a slash drops no unit, so both sides of it lead
  // to the same snippet position.
  EXPECT_EQ(copied(json, jsonLayout, continued, continued + 1), "");
  EXPECT_EQ(copied(json, jsonLayout, jsonShown.find("connections/"), jsonShown.find("0A1B") + 4), "connections/0A1B");
}

}  // namespace
}  // namespace wf
