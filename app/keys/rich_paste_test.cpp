#include "app/keys/rich_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys/html_to_rtf.h"
#include "app/keys/markdown_converter.h"
#include "app/keys/slack_markup.h"
#include "app/keys/table_fill_budget.h"
#include "platform/fake/fake_pasteboard.h"

namespace wf {
namespace {

using MarkdownConverter::convertMarkdownToHTML;
using MarkdownConverter::convertMarkdownToSlack;

const std::string markdown = "# Plan\n**Done** and *maybe* | [site](u)\n\n| a | b |\n|---|---|\n| 1 | 2 |";

struct TargetCase {
  std::string target;
  std::string displayName;
  std::vector<std::string> types;  // in write order
  bool slack;
};

class RichPasteTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(RichPasteTarget, WritesTheTargetsRepresentationsOnOneItem) {
  const auto& c = GetParam();
  EXPECT_EQ(formatDisplayName(c.target), c.displayName);

  FakePasteboard pasteboard({PasteboardItem::of("image/png", "png"), PasteboardItem::of(PasteboardType::string, "x")});
  writeFormattedPasteboard(markdown, c.target, pasteboard);

  auto items = pasteboard.items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].types(), c.types);
  std::string html = convertMarkdownToHTML(markdown, c.slack);
  if (items[0].data(PasteboardType::html)) {
    EXPECT_EQ(*items[0].data(PasteboardType::html), html);
  }
  if (items[0].data(PasteboardType::rtf)) {
    EXPECT_EQ(*items[0].data(PasteboardType::rtf), convertHTMLToRTF(html));
  }
  EXPECT_EQ(pasteboard.string(), c.slack ? convertMarkdownToSlack(markdown) : markdown);
}

const std::vector<std::string> htmlRTFString = {"text/html", "text/rtf", "text/plain"};
const std::vector<std::string> htmlString = {"text/html", "text/plain"};
const std::vector<std::string> stringOnly = {"text/plain"};

INSTANTIATE_TEST_SUITE_P(Targets, RichPasteTarget,
                         testing::Values(TargetCase{"notes", "Notes", htmlString, false},
                                         TargetCase{"word", "Word", htmlRTFString, false},
                                         TargetCase{"html", "HTML", htmlString, false},
                                         TargetCase{"notion", "Notion", htmlRTFString, false},
                                         TargetCase{"slack", "Slack", htmlRTFString, true},
                                         TargetCase{"bear", "Bear", stringOnly, false},
                                         TargetCase{"obsidian", "Obsidian", stringOnly, false},
                                         // Keys compare exactly: a capital letter is an unknown key.
                                         TargetCase{"Notes", "Rich Text", htmlString, false},
                                         TargetCase{"", "Rich Text", htmlString, false}),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                           return info.param.target.empty() ? std::string("empty_key")
                                                            : info.param.target == "Notes" ? std::string("Capital_Notes")
                                                                                           : info.param.target;
                         });

std::string repeated(std::string_view unit, std::size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// Tables that squared whole fill in rows times columns cells: gigabytes of
// RTF and of aligned text for a few kilobytes on the clipboard.
struct OversizedTableCase {
  const char* name;
  std::string markdown;
};

class RichPasteOfOversizedTable : public testing::TestWithParam<OversizedTableCase> {};

// The most a paste may write for each byte on the clipboard and for each
// cell its tables may fill in. RTF spends about 120 bytes on a cell, even an
// empty one read from a single bar, and as many on one it fills in; Slack's
// aligned text a few bytes on a cell, and a byte on each space it fills in,
// written in its HTML and again in its RTF.
struct WrittenBound {
  std::string_view target;
  std::size_t perClipboardByte;
  std::size_t perFilledInCell;
};
constexpr WrittenBound writtenBounds[] = {{"word", 256, 128}, {"notion", 256, 128}, {"slack", 32, 4}};

TEST_P(RichPasteOfOversizedTable, WritesAFixedMultipleOfTheClipboardPlusTheFillBudget) {
  const std::string& markdown = GetParam().markdown;
  for (const WrittenBound& bound : writtenBounds) {
    SCOPED_TRACE(bound.target);
    FakePasteboard pasteboard;
    writeFormattedPasteboard(markdown, bound.target, pasteboard);
    std::size_t written = 0;
    for (const auto& item : pasteboard.items())
      for (const auto& representation : item.representations) written += representation.data.value_or("").size();
    EXPECT_LE(written, bound.perClipboardByte * markdown.size() + bound.perFilledInCell * maxFilledTableCells);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RichPasteOfOversizedTable,
    testing::Values(
        // One row of 10,000 empty cells over 10,000 rows of one (30 KB).
        OversizedTableCase{"wide_row_over_short_rows", "|" + repeated("|", 10'000) + "\n" + repeated("|\n", 10'000)},
        // A header of 2,000 empty cells and its delimiter row over 2,000
        // rows of one cell (16 KB).
        OversizedTableCase{"header_and_delimiter_row_over_short_rows",
                           repeated("|", 2'001) + "\n" + repeated("|--", 2'000) + "|\n" + repeated("|x|\n", 2'000)}),
    [](const testing::TestParamInfo<OversizedTableCase>& info) { return std::string(info.param.name); });

TEST(RichPaste, SlackGetsItsOwnDocumentAndMarkup) {
  FakePasteboard pasteboard;
  writeFormattedPasteboard(markdown, "slack", pasteboard);
  std::string html = *pasteboard.data(PasteboardType::html);
  EXPECT_NE(html.find("<p><strong>Plan</strong></p>"), std::string::npos);
  EXPECT_NE(html.find("<pre>| a | b |\n|---|---|\n| 1 | 2 |</pre>"), std::string::npos);
  EXPECT_EQ(*pasteboard.string(), "*Plan*\n*Done* and _maybe_ | <u|site>\n\n| a | b |\n|---|---|\n| 1 | 2 |");
  EXPECT_EQ(pasteFlavours("slack"),
            (std::vector<PasteFlavour>{PasteFlavour::slackHTML, PasteFlavour::rtf, PasteFlavour::slackMrkdwn}));
}

TEST(RichPaste, ConvertsTheClipboardAndPastesAtOnceWithoutRestoring) {
  FakePasteboard pasteboard({PasteboardItem::of(PasteboardType::string, "**hi**")});
  int pastes = 0;
  std::vector<std::string> typesAtPaste;
  bool pasted = convertClipboardMarkdownAndPaste("word", pasteboard, [&] {
    ++pastes;
    typesAtPaste = pasteboard.items().at(0).types();
  });
  EXPECT_TRUE(pasted);
  EXPECT_EQ(pastes, 1);
  EXPECT_EQ(typesAtPaste, htmlRTFString);
  // The formatted representations stay, so pasting again gives the same text.
  EXPECT_EQ(pasteboard.items().at(0).types(), htmlRTFString);
  EXPECT_EQ(*pasteboard.string(), "**hi**");
  EXPECT_NE(pasteboard.data(PasteboardType::html)->find("<strong>hi</strong>"), std::string::npos);
}

TEST(RichPaste, WithoutTextOnTheClipboardNothingChangesAndNothingIsPasted) {
  struct Case {
    const char* name;
    std::vector<PasteboardItem> items;
  };
  for (const auto& c : std::vector<Case>{
           {"image only", {PasteboardItem::of("image/png", "png-bytes")}},
           {"empty text", {PasteboardItem::of(PasteboardType::string, "")}},
           {"nothing", {}},
       }) {
    FakePasteboard pasteboard(c.items);
    int pastes = 0;
    EXPECT_FALSE(convertClipboardMarkdownAndPaste("notes", pasteboard, [&] { ++pastes; })) << c.name;
    EXPECT_EQ(pastes, 0) << c.name;
    EXPECT_EQ(pasteboard.items(), c.items) << c.name;
    EXPECT_EQ(pasteboard.changeCount(), 0) << c.name;
  }
}

}  // namespace
}  // namespace wf
