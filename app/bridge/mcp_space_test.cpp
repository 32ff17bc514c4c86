#include "app/bridge/mcp_space.h"

#include <string>

#include <gtest/gtest.h>

#include "app/bridge/mcp_space_source.h"
#include "app/bridge/mcp_virtual_file.h"
#include "platform/base/json.h"

namespace wf {
namespace {

TEST(MCPSpaceTest, ASpaceIsNamedOnlyByItsExactRawText) {
  for (MCPSpace space : allMCPSpaces) EXPECT_EQ(mcpSpaceFromRawValue(rawValue(space)), space);
  EXPECT_EQ(rawValue(MCPSpace::notebook), "notebook");
  EXPECT_EQ(rawValue(MCPSpace::meetings), "meetings");
  for (const char* text : {"Snippets", "notebook ", "", "meeting", "all"}) {
    EXPECT_EQ(mcpSpaceFromRawValue(text), std::nullopt) << text;
  }
}

TEST(MCPVirtualFileTest, JsonQuotedKeepsEveryTextValueOnOneLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"empty", "", R"("")"},
      {"quote and backslash", R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
      {"short escapes", "a\tb\nc\rd", R"("a\tb\nc\rd")"},
      {"line and paragraph separators", "a\u2028b\u2029c", R"("a\u2028b\u2029c")"},
      {"next line, byte order mark, delete", "\u0085\uFEFF\x7F", R"("\u0085\uFEFF\u007F")"},
      {"other controls", std::string("\x01\x1F\0", 3), R"("\u0001\u001F\u0000")"},
      {"accents and emoji unchanged", "Caf\u00e9 \U0001F600 \u00df", "\"Caf\u00e9 \U0001F600 \u00df\""},
      {"slash unchanged", "a/b", R"("a/b")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string quoted = jsonQuoted(c.text);
    EXPECT_EQ(quoted, c.quoted);
    EXPECT_EQ(quoted.find('\n'), std::string::npos);
    auto parsed = parseJson(quoted);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->get<std::string>(), c.text);
  }
}

TEST(MCPVirtualFileTest, TimesAreWrittenInUtcCutToTheWholeSecond) {
  struct Case {
    const char* name;
    double unixSeconds;
    const char* text;
  };
  const Case cases[] = {
      {"just before the next second", 1741944600.999, "2025-03-14T09:30:00Z"},
      {"whole second", 1741944600.0, "2025-03-14T09:30:00Z"},
      {"before 1970 goes down, not toward zero", -0.5, "1969-12-31T23:59:59Z"},
  };
  const DateFormat formatter = utcDateFormatter("yyyy-MM-dd'T'HH:mm:ss'Z'");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Date cut = wholeSeconds(Date::fromUnix(c.unixSeconds));
    EXPECT_EQ(formatter.format(cut), c.text);
    EXPECT_EQ(cut.unixSeconds(), std::floor(c.unixSeconds));
  }
  EXPECT_EQ(utcDateFormatter("yyyyMMdd'T'HHmmss'Z'").format(wholeSeconds(Date::fromUnix(1741944600.75))),
            "20250314T093000Z");
}

}  // namespace
}  // namespace wf
