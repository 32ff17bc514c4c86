#include "app/keys/rich_paste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/keys/html_to_rtf.h"
#include "app/keys/markdown_converter.h"
#include "app/keys/slack_markup.h"
#include "app/keys/table_fill_budget.h"
#include "platform/base/text.h"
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

// What a reader shows of an HTML document: the body's text, without tags,
// with the entities the converter writes read back.
std::string htmlText(std::string_view html) {
  const std::size_t body = html.find("<body>");
  const std::size_t end = html.rfind("</body>");
  std::string text;
  bool inTag = false;
  for (char c : html.substr(body, end - body)) {
    if (c == '<' || c == '>') {
      inTag = c == '<';
    } else if (!inTag) {
      text += c;
    }
  }
  for (auto [entity, character] : {std::pair{"&quot;", "\""}, {"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}}) {
    text = replacingAll(text, entity, character);
  }
  return text;
}

// What a reader shows of our RTF (ASCII text): the document's text without
// control words or the font and colour tables, escaped characters read
// back, rows, cells, paragraphs and line breaks as white space.
std::string rtfText(std::string_view rtf) {
  std::string text;
  int depth = 0;
  int skippedFrom = 0;
  auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
      std::string_view group = rtf.substr(i + 1);
      if (skippedFrom == 0 && (group.starts_with("\\fonttbl") || group.starts_with("\\colortbl") ||
                               group.starts_with("\\*"))) {
        skippedFrom = depth;
      }
    } else if (c == '}') {
      if (depth-- == skippedFrom) skippedFrom = 0;
    } else if (c == '\\' && i + 1 < rtf.size() && isLetter(rtf[i + 1])) {
      std::size_t end = i + 1;
      while (end < rtf.size() && isLetter(rtf[end])) ++end;
      const std::string_view word = rtf.substr(i + 1, end - i - 1);
      while (end < rtf.size() && (rtf[end] == '-' || (rtf[end] >= '0' && rtf[end] <= '9'))) ++end;
      if (end < rtf.size() && rtf[end] == ' ') ++end;
      if (skippedFrom == 0 && (word == "par" || word == "line" || word == "row" || word == "cell" || word == "tab")) {
        text += word == "cell" || word == "tab" ? '\t' : '\n';
      }
      i = end - 1;
    } else if (c == '\\') {
      if (skippedFrom == 0 && i + 1 < rtf.size()) text += rtf[i + 1];
      ++i;
    } else if (c != '\n' && c != '\r' && skippedFrom == 0) {
      text += c;
    }
  }
  return text;
}

// The text a person sees of a representation the paste wrote.
std::string shownText(const PasteboardRepresentation& representation) {
  const std::string_view bytes = representation.data ? std::string_view(*representation.data) : "";
  if (representation.type == PasteboardType::html) return htmlText(bytes);
  if (representation.type == PasteboardType::rtf) return rtfText(bytes);
  return std::string(bytes);
}

// Tables of megabytes, pasted for each application that takes RTF: what a
// paste writes stays within eight times the clipboard's text and 64 MiB,
// and no character of the cells' text is lost. A megabyte of bars in one
// row was a million cells, at some 140 bytes of RTF each; three one-letter
// columns cost some 450 bytes a row of eight. The sizes are the smallest
// at which either went past the bound.
struct MegabyteTableCase {
  const char* name;
  std::string markdown;
  // Checks that the text a representation shows keeps every cell's text.
  std::function<::testing::AssertionResult(const std::string& shown)> keepsCells;
};

class RichPasteOfTableOfMegabytes : public testing::TestWithParam<MegabyteTableCase> {};

TEST_P(RichPasteOfTableOfMegabytes, WritesAFewTimesTheClipboardAndKeepsEveryCellsText) {
  const auto& c = GetParam();
  for (std::string_view target : {"word", "notion", "slack"}) {
    SCOPED_TRACE(target);
    FakePasteboard pasteboard({PasteboardItem::of(PasteboardType::string, c.markdown)});
    ASSERT_TRUE(convertClipboardMarkdownAndPaste(target, pasteboard, PasteboardReads(), [] {}));
    const auto items = pasteboard.items();
    std::size_t written = 0;
    for (const auto& item : items) {
      for (const auto& representation : item.representations) {
        if (representation.data) written += representation.data->size();
      }
    }
    EXPECT_LE(written, 8 * c.markdown.size() + (std::size_t{64} << 20));
    for (const auto& item : items) {
      for (const auto& representation : item.representations) {
        EXPECT_TRUE(c.keepsCells(shownText(representation))) << representation.type;
      }
    }
  }
}

constexpr std::size_t barsInRow = 1 << 20;
constexpr std::size_t letterRows = (3 << 20) / 2 / 8;

// The row's first bar, its last and the 62 between its first cells
// separate cells; all the others are the text of its last cell.
::testing::AssertionResult keepsTheBarsOfTheLastCell(const std::string& shown) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (char c : shown) {
    run = c == '|' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  const std::size_t cellText = barsInRow - 2 - (maxTableColumns - 1);
  if (longest >= cellText) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the longest run of bars is " << longest << " of " << cellText;
}

// "a", "b" and "c" once in every row, and nowhere else.
::testing::AssertionResult keepsEveryLetter(const std::string& shown) {
  for (char letter : {'a', 'b', 'c'}) {
    const auto count = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), letter));
    if (count != letterRows) return ::testing::AssertionFailure() << count << " of " << letterRows << " " << letter;
  }
  return ::testing::AssertionSuccess();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RichPasteOfTableOfMegabytes,
    testing::Values(MegabyteTableCase{"one_row_of_bars", std::string(barsInRow, '|'), keepsTheBarsOfTheLastCell},
                    MegabyteTableCase{"three_letter_columns",
                                      "| H1 | H2 | H3 |\n|---|---|---|\n" + repeated("|a|b|c|\n", letterRows),
                                      keepsEveryLetter}),
    [](const testing::TestParamInfo<MegabyteTableCase>& info) { return std::string(info.param.name); });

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
  bool pasted = convertClipboardMarkdownAndPaste("word", pasteboard, PasteboardReads(), [&] {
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
    FakePasteboard::Answers answers = {};
  };
  for (const auto& c : std::vector<Case>{
           {"image only", {PasteboardItem::of("image/png", "png-bytes")}},
           {"empty text", {PasteboardItem::of(PasteboardType::string, "")}},
           {"nothing", {}},
           {"text its holder does not give in time",
            {PasteboardItem::of(PasteboardType::string, "**late**")},
            {.listing = 0, .eachType = FakePasteboard::never}},
       }) {
    FakePasteboard pasteboard(c.items, c.answers);
    int pastes = 0;
    EXPECT_FALSE(convertClipboardMarkdownAndPaste("notes", pasteboard, PasteboardReads(), [&] { ++pastes; }))
        << c.name;
    EXPECT_EQ(pastes, 0) << c.name;
    EXPECT_EQ(pasteboard.items(), c.items) << c.name;
    EXPECT_EQ(pasteboard.changeCount(), 0) << c.name;
  }
}

}  // namespace
}  // namespace wf
