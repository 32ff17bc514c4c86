/*
 * Checks the plain text layout of Markdown tables by comparing whole output strings, so a change
 * in padding, rule length or line order shows up as a failure. One list of cases runs through
 * renderPlainTextTable, covering aligned rows as well as rows that stand at their own widths once
 * a budget is spent. Two further tests reach what the joined text cannot show: when the row writer
 * hands its lines to the sink, and how a single row is formatted from given widths.
 */
#include "app/keys/plain_text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wf::MarkdownConverter {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct TableCase {
  const char* name;
  Rows rows;
  std::string text;
  // Fields are filled by position, so a case that limits cellBudget has to spell out fillBudget
  // before it.
  std::size_t fillBudget = maxFilledTableCells;
  std::size_t cellBudget = maxTableCells;
};

class PlainTextTable : public testing::TestWithParam<TableCase> {};

TEST_P(PlainTextTable, Renders) {
  // A table spends from its budget, so each case gets a new one and the cases cannot affect each
  // other.
  TableFillBudget fill(GetParam().fillBudget, GetParam().cellBudget);
  EXPECT_EQ(renderPlainTextTable(GetParam().rows, fill), GetParam().text);
}

// Widths are measured after the inline marks are gone: "**b** & <x>" becomes the 7 characters "b &
// <x>", and its rule is 9 dashes, one more for the space on either side. The emoji with its skin
// tone counts as one character, so it is padded by one space to match "ab".
INSTANTIATE_TEST_SUITE_P(
    Tables, PlainTextTable,
    testing::Values(
        TableCase{"aligned_columns", {{"a", "bb"}, {"ccc", "d"}}, "| a   | bb |\n|-----|----|\n| ccc | d  |"},
        TableCase{"header_only", {{"x", "y"}}, "| x | y |\n|---|---|"},
        TableCase{"marks_vanish_and_own_characters_survive", {{"**b** & <x>"}, {"\"q\""}},
                  "| b & <x> |\n|---------|\n| \"q\"     |"},
        TableCase{"link_keeps_text_and_image_vanishes", {{"[site](u)", "![pic](p.png)"}},
                  "| site |  |\n|------|--|"},
        TableCase{"short_rows_are_padded", {{"a", "b", "c"}, {"d"}}, "| a | b | c |\n|---|---|---|\n| d |   |   |"},
        TableCase{"one_empty_cell_per_row", {{""}, {""}}, "|  |\n|--|\n|  |"},
        TableCase{"wide_character_counts_one_column",
                  {{"\U0001F44D\U0001F3FD", "\u00E9"}, {"ab", "e\u0301x"}},
                  "| \U0001F44D\U0001F3FD  | \u00E9  |\n|----|----|\n| ab | e\u0301x |"},
        TableCase{"escaped_entities_are_read_back_in_order", {{"&lt;"}}, "| &lt; |\n|------|"},
        // A cell takes its characters and the " | " after it: "x" under
        // "long text" fills in 8.
        TableCase{"rows_past_the_fill_budget_keep_just_their_cells",
                  {{"a", "b", "c"}, {"d"}, {"e", "f"}},
                  "| a | b | c |\n|---|---|---|\n| d |\n| e | f |",
                  2},
        TableCase{"short_cell_within_the_fill_budget",
                  {{"long text"}, {"x"}},
                  "| long text |\n|-----------|\n| x         |",
                  8},
        TableCase{"short_cell_past_the_fill_budget", {{"long text"}, {"x"}}, "| long text |\n|-----------|\n| x |", 7},
        TableCase{"wide_row_past_the_fill_budget_leaves_the_rows_before_aligned",
                  {{"a"}, {"bb"}, {"c", "d"}},
                  "| a  |\n|----|\n| bb |\n| c | d |",
                  1},
        TableCase{"rows_within_the_cell_budget_are_aligned",
                  {{"a", "bb"}, {"ccc", "d"}},
                  "| a   | bb |\n|-----|----|\n| ccc | d  |",
                  maxFilledTableCells,
                  4},
        TableCase{"rows_past_the_cell_budget_stand_unaligned",
                  {{"a", "bb"}, {"ccc", "d"}, {"e", "ff"}},
                  "| a   | bb |\n|-----|----|\n| ccc | d  |\n| e | ff |",
                  maxFilledTableCells,
                  4},
        // The rule under a header that is not aligned follows its own cells.
        TableCase{"header_past_the_cell_budget_is_ruled_at_its_own_widths",
                  {{"**ab**", "c"}, {"d", "eee"}},
                  "| ab | c |\n|----|---|\n| d | eee |",
                  maxFilledTableCells,
                  1}),
    [](const testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// Lines go out as soon as the table's widths are known: at the first row
// that is not aligned, or at the end.
TEST(PlainTextTableWriter, WritesEachLineOnceItsWidthsAreKnown) {
  // The two header cells fit within three, but the second row brings the table to four, which ends
  // the alignment.
  TableFillBudget fill(maxFilledTableCells, 3);
  std::vector<std::string> lines;
  // Each line is copied, since the sink receives just a view and the writer keeps its line buffer
  // between rows.
  PlainTextTableWriter table(fill, [&lines](std::string_view line) { lines.emplace_back(line); });
  const std::vector<std::string_view> header = {"a", "b"};
  const std::vector<std::string_view> wide = {"ccc", "d"};
  const std::vector<std::string_view> last = {"e"};
  table.addRow(header);
  EXPECT_TRUE(lines.empty());
  table.addRow(wide);
  // The header comes out one character wide per column, not widened to "ccc", because the row that
  // ends the alignment does not count towards the widths.
  EXPECT_EQ(lines, (std::vector<std::string>{"| a | b |", "|---|---|", "| ccc | d |"}));
  table.addRow(last);
  EXPECT_EQ(lines.back(), "| e |");
  // No row is held any more, so finishing must not write a line twice.
  table.finish();
  EXPECT_EQ(lines.size(), 4u);
}

TEST(FormatPlainTextTableRow, PadsEachCellToItsColumn) {
  // A column of width 0 keeps the two spaces around its empty cell, while width 1 makes three.
  EXPECT_EQ(formatPlainTextTableRow({"a"}, 3, {2, 0, 1}), "| a  |  |   |");
  EXPECT_EQ(formatPlainTextTableRow({"abc", "d"}, 2, {3, 1}), "| abc | d |");
}

}  // namespace
}  // namespace wf::MarkdownConverter
