#include "app/picker/front_matter.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/picker/prompt.h"
#include "platform/base/text.h"

namespace wf {
namespace {

// One key's value as the front matter gives it, in a small document.
struct ValueCase {
  const char* name;
  std::string frontMatter;  // the lines between the delimiters
  const char* key;
  std::optional<std::string> value;  // none: the key is absent
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class FrontMatterValue : public testing::TestWithParam<ValueCase> {};

TEST_P(FrontMatterValue, ReadsTheValue) {
  const auto& c = GetParam();
  const auto parsed = parseFrontMatter("---\n" + c.frontMatter + "\n---\nBody\n");
  EXPECT_EQ(parsed.body, "Body");
  auto it = parsed.keys.find(c.key);
  if (!c.value) {
    EXPECT_EQ(it, parsed.keys.end()) << "holds " << it->second;
  } else {
    ASSERT_NE(it, parsed.keys.end());
    EXPECT_EQ(it->second, *c.value);
  }
}

const ValueCase valueCases[] = {
    {"Plain", "name: summarise", "name", "summarise"},
    {"PlainTrimmed", "name: \t spaced out \t", "name", "spaced out"},
    {"PlainContinuedOnIndentedLines", "description: one\n  two\n\tthree", "description", "one two three"},
    {"PlainCommentCut", "description: keep this #not this", "description", "keep this"},
    {"PlainHashWithoutSpaceKept", "description: C# and F#", "description", "C# and F#"},
    {"PlainStartingWithHashIsEmpty", "description: #tag", "description", ""},
    {"PlainNullIsEmpty", "description: null", "description", ""},
    {"PlainTildeIsEmpty", "description: ~", "description", ""},
    {"PlainNullableIsKept", "description: nullable", "description", "nullable"},
    {"EmptyInlineValue", "description:", "description", ""},
    {"SingleQuotedDoubledQuote", "name: 'it''s mine'", "name", "it's mine"},
    {"SingleQuotedBackslashIsPlain", R"(name: 'a\tb')", "name", R"(a\tb)"},
    {"DoubleQuotedEscapes", R"(name: "a\tb\nc\rd\0e")", "name", std::string("a\tb\nc\rd\0e", 9)},
    {"DoubleQuotedOtherEscapesStandForThemselves", R"(name: "say \"hi\" \\ \q")", "name", R"(say "hi" \ q)"},
    {"DoubleQuotedTrailingBackslashKept", R"(name: "abc\)", "name", R"(abc\)"},
    {"TextAfterClosingQuoteDropped", R"(name: "abc" and more)", "name", "abc"},
    {"UnclosedQuoteRunsToTheEnd", R"(name: "abc def)", "name", "abc def"},
    {"QuotedValueIsNotTrimmed", R"(name: "  padded  ")", "name", "  padded  "},
    {"QuotedValueFoldsItsLines", "name: \"one\n  two\"", "name", "one two"},
    {"QuoteWithCombiningMarkIsPlain", "name: \"\u0301x\"", "name", "\"\u0301x\""},
    {"FoldedBlock", "description: >\n  one\n  two\n\n  three", "description", "one two\nthree"},
    {"LiteralBlock", "description: |\n  one\n  two\n\n  three", "description", "one\ntwo\n\nthree"},
    {"LiteralBlockKeepsDeeperIndentation", "description: |\n  base\n    deeper", "description", "base\n  deeper"},
    {"BlockMarksAndCommentHaveNoEffect", "description: |+2 # keep\n  text\n\n", "description", "text"},
    {"BlockWithTooManyMarksIsPlain", "description: |+-2\n  text", "description", "|+-2 text"},
    {"BlockWithoutLinesIsEmpty", "description: >\nname: x", "description", ""},
    {"DoubleQuotedKey", "\"name\": quoted key", "name", "quoted key"},
    {"SingleQuotedKey", "'name': quoted key", "name", "quoted key"},
    {"KeysAreCaseSensitive", "Name: capital", "name", std::nullopt},
    {"KeyLineStartingWithSpaceIgnored", " name: indented", "name", std::nullopt},
    {"CommentLineIgnored", "#name: commented", "name", std::nullopt},
    {"LineWithoutColonIgnored", "name without colon", "name without colon", std::nullopt},
    {"FirstOccurrenceWinsEvenWhenEmpty", "name:\nname: second", "name", ""},
    {"ValueAfterIgnoredLines", "# comment\n\nname: after", "name", "after"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FrontMatterValue, testing::ValuesIn(valueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the front matter ends and the body begins.
struct DocumentCase {
  const char* name;
  std::string text;
  bool hasFrontMatter;
  std::string body;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class FrontMatterDocument : public testing::TestWithParam<DocumentCase> {};

TEST_P(FrontMatterDocument, SplitsFrontMatterFromBody) {
  const auto& c = GetParam();
  const auto parsed = parseFrontMatter(c.text);
  EXPECT_EQ(parsed.keys.contains("name"), c.hasFrontMatter);
  EXPECT_EQ(parsed.body, c.body);
}

const DocumentCase documentCases[] = {
    {"NoFrontMatter", "\n  Just a body.\n\n", false, "Just a body."},
    {"EmptyText", "", false, ""},
    {"UnclosedIsAllBody", "---\nname: x\nBody", false, "---\nname: x\nBody"},
    {"ClosedByDashes", "---\nname: x\n---\n\nBody\n", true, "Body"},
    {"ClosedByDots", "---\nname: x\n...\nBody", true, "Body"},
    {"DotsDoNotOpen", "...\nname: x\n...\nBody", false, "...\nname: x\n...\nBody"},
    {"DelimitersWithTrailingSpaces", "---  \nname: x\n---\t\nBody", true, "Body"},
    {"LeadingSpaceDoesNotOpen", " ---\nname: x\n---\nBody", false, "---\nname: x\n---\nBody"},
    {"ByteOrderMarkBeforeDelimiter", "\xEF\xBB\xBF---\nname: x\n---\nBody", true, "Body"},
    {"ByteOrderMarkWithoutFrontMatter", "\xEF\xBB\xBF" "Body", false, "Body"},
    {"LineBreaksBecomeLineFeeds", "---\r\nname: x\r\n---\r\none\r\ntwo\u2028three\rfour", true,
     "one\ntwo\nthree\nfour"},
    {"OnlyFrontMatter", "---\nname: x\n---", true, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FrontMatterDocument, testing::ValuesIn(documentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParsePromptFile, FillsTheFieldsFromFrontMatterAndArguments) {
  const auto prompt = parsePromptFile("writing/polish/SKILL.md",
                                      "---\n"
                                      "name:   polish-it  \n"
                                      "description: Fix the\n"
                                      "  grammar,\tspelling\n"
                                      "\n"
                                      "  and flow.\n"
                                      "tags: [a, b]\n"
                                      "---\n"
                                      "\n"
                                      "Polish {{selection}}\n",
                                      "polish", "Writing");
  EXPECT_EQ(prompt, (Prompt{"writing/polish/SKILL.md", "polish-it", "Fix the grammar, spelling and flow.",
                            "Polish {{selection}}", "Writing"}));
}

// Split at white space and joined with single spaces, the description has
// no white space at either end, and none but single spaces inside, even
// where a piece begins with a combining mark that the joining space would
// take on.
TEST(ParsePromptFile, TheDescriptionIsOneLineWithSingleSpaces) {
  struct Case {
    const char* name;
    std::string value;
    std::string description;
  };
  const Case cases[] = {
      {"runs of white space", "  Fix\t\tthe\u3000grammar ", "Fix the grammar"},
      {"a combining mark after a tab at the end", "a\t\u0308", "a"},
      {"combining marks after a tab inside", "a\t\u0308\u0301\tb", "a b"},
      {"a combining mark that begins a word after a tab", "a\t\u0308x", "a x"},
      {"a joiner after a tab", "a\t\u200D", "a"},
      {"a mark on its own letter stays", "cafe\u0301\tnoir", "cafe\u0301 noir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string description =
        parsePromptFile("SKILL.md", "---\ndescription: " + c.value + "\n---\nBody", "fallback", "").description;
    EXPECT_EQ(description, c.description);
    EXPECT_EQ(trimWhiteSpace(description), description);
  }
}

TEST(ParsePromptFile, FallsBackToTheGivenNameUntrimmed) {
  for (const std::string text : {"No front matter", "", "---\nname: \"  \"\n---\nBody", "---\nname:\n---\nBody",
                                 "---\ndescription: only\n---\nBody"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parsePromptFile("id", text, " fallback ", "").name, " fallback ");
  }
}

TEST(ParsePromptFile, AnEmptyFileIsAPromptWithAnEmptyBody) {
  EXPECT_EQ(parsePromptFile("notes.md", "", "notes", "Folder"), (Prompt{"notes.md", "notes", "", "", "Folder"}));
}

}  // namespace
}  // namespace wf
