#include "app/keys/table_fill_budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wf {
namespace {

using Row = std::vector<std::size_t>;

struct FillCase {
  const char* name;
  std::size_t budget;
  // Tables in order; each row is the widths of its cells.
  std::vector<std::vector<Row>> tables;
  // For each table, whether each of its rows is squared.
  std::vector<std::vector<bool>> admitted;
};

class TableFill : public testing::TestWithParam<FillCase> {};

TEST_P(TableFill, SquaresTheFirstRowsWhileTheBudgetLasts) {
  const auto& c = GetParam();
  TableFillBudget budget(c.budget);
  std::vector<std::vector<bool>> admitted;
  for (const auto& table : c.tables) {
    budget.beginTable();
    admitted.emplace_back();
    for (const auto& row : table) admitted.back().push_back(budget.admitRow(row));
  }
  EXPECT_EQ(admitted, c.admitted);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableFill,
    testing::Values(
        FillCase{"square_table_fills_in_nothing", 0, {{{1, 1}, {1, 1}, {1, 1}}}, {{true, true, true}}},
        FillCase{"short_rows_until_the_budget_is_spent", 4, {{{1, 1, 1}, {1}, {1}, {1}}},
                 {{true, true, true, false}}},
        FillCase{"filling_in_exactly_the_budget_is_within_it", 3, {{{1, 1, 1, 1}, {1}}}, {{true, true}}},
        FillCase{"rows_after_a_refused_one_are_refused", 1, {{{1, 1}, {1}, {1}, {1, 1}}},
                 {{true, true, false, false}}},
        // Admitting the wide row would fill in every row before it.
        FillCase{"a_wide_row_late_is_refused", 5, {{{1}, {1}, {1}, {1, 1, 1, 1}}}, {{true, true, true, false}}},
        FillCase{"cells_narrower_than_their_column_fill_in_the_rest", 10, {{{10}, {1}, {1}}},
                 {{true, true, false}}},
        FillCase{"missing_cells_fill_in_their_column_width", 8, {{{3, 4, 5}, {3}}}, {{true, false}}},
        // What one table filled in stays spent; a table's first row is
        // always its own width and so always squared.
        FillCase{"tables_share_one_budget", 2,
                 {{{1, 1}, {1}}, {{1, 1}, {1}}, {{1, 1, 1, 1}, {1, 1, 1, 1}}},
                 {{true, true}, {true, true}, {true, true}}},
        FillCase{"a_spent_budget_leaves_later_tables_unsquared", 1,
                 {{{1, 1}, {1}}, {{1, 1}, {1}, {1, 1}}},
                 {{true, true}, {true, false, false}}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

using Placement = TableRowPlacement;

struct PlacementCase {
  const char* name;
  std::size_t fillBudget;
  std::size_t cellBudget;
  std::vector<std::vector<Row>> tables;
  std::vector<std::vector<Placement>> placements;
};

class TablePlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(TablePlacement, SetsRowsAsTableCellsWhileTheCellBudgetLasts) {
  const auto& c = GetParam();
  TableFillBudget budget(c.fillBudget, c.cellBudget);
  std::vector<std::vector<Placement>> placements;
  for (const auto& table : c.tables) {
    budget.beginTable();
    placements.emplace_back();
    for (const auto& row : table) placements.back().push_back(budget.placeRow(row));
  }
  EXPECT_EQ(placements, c.placements);
}

constexpr auto squared = Placement::squared;
constexpr auto ownCells = Placement::ownCells;
constexpr auto text = Placement::text;

INSTANTIATE_TEST_SUITE_P(
    Tables, TablePlacement,
    testing::Values(
        PlacementCase{"the_cell_budget_spent_exactly", 0, 6, {{{1, 1}, {1, 1}, {1, 1}}}, {{squared, squared, squared}}},
        PlacementCase{"rows_past_the_cell_budget_are_text", 0, 5, {{{1, 1}, {1, 1}, {1, 1}}},
                      {{squared, squared, text}}},
        // A row that would still fit after one that did not is text too,
        // and so is every row of a later table.
        PlacementCase{"text_from_the_first_row_that_does_not_fit", 0, 4,
                      {{{1, 1}, {1, 1, 1}, {1}}, {{1}}},
                      {{squared, text, text}, {text}}},
        // Rows that keep their own cells spend just those.
        PlacementCase{"past_the_fill_budget_rows_keep_their_cells_until_the_cell_budget", 1, 6,
                      {{{1, 1, 1}, {1}, {1}, {1, 1}}},
                      {{squared, ownCells, ownCells, text}}},
        // A cell is one cell, however wide (in a plain-text table).
        PlacementCase{"cells_of_any_width", 65'536, 3, {{{40, 4}, {300}, {3}}}, {{squared, squared, text}}},
        PlacementCase{"a_header_past_the_cell_budget", 0, 1, {{{1, 1}, {1}}}, {{text, text}}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wf
