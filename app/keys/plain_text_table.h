#pragma once
// A Markdown table laid out as aligned plain text, for places that show
// tables only as preformatted text (Slack). Widths count characters
// (extended grapheme clusters), one column each, wide ones included.
//
// Safe on any thread; a table spends from the budget it is handed, which
// belongs to one conversion.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/table_fill_budget.h"

namespace wf::MarkdownConverter {

// A table laid out as it is read. The first row is the header, followed by
// a rule line. The first rows are aligned as far as the conversion's budget
// goes; they are held, their cleaned text once, until the table's widths
// are known: at its end, or at the first row past the budget. That row and
// every later one goes out as it comes, each cell as wide as its text.
class PlainTextTableWriter {
 public:
  // Receives each line of the table in order, without a line feed.
  using LineSink = std::function<void(std::string_view line)>;

  // Begins a table of the conversion whose budget is `fill`.
  PlainTextTableWriter(TableFillBudget& fill, LineSink sink);

  // The next row: its cells as splitTableRow gives them, which this table
  // cleans of their inline marks.
  void addRow(std::span<const std::string_view> cells);

  // Writes the rows still held. Call once, after the last row.
  void finish();

 private:
  struct HeldCell {
    std::size_t end;    // in heldText_
    std::size_t width;  // characters
  };

  void writeHeldRows();
  // The rule under the header: a run of dashes as wide as each column and
  // the spaces around it.
  void writeRule(std::span<const std::size_t> columnWidths);
  void writeLine(std::span<const std::string_view> cells, std::size_t columnCount,
                 std::span<const std::size_t> columnWidths, std::span<const std::size_t> cellWidths);
  // The views and widths of held cells [first, last).
  void viewHeldCells(std::size_t first, std::size_t last);

  TableFillBudget& fill_;
  LineSink sink_;
  bool aligning_ = true;
  std::size_t linesWritten_ = 0;
  // The aligned rows waiting for the table's widths, and their columns' widths.
  std::string heldText_;
  std::vector<HeldCell> heldCells_;
  std::vector<std::size_t> heldRowEnds_;
  std::vector<std::size_t> columnWidths_;
  // Scratch, kept between rows.
  std::string line_;
  std::vector<std::string_view> cellViews_;
  std::vector<std::size_t> cellWidths_;
  std::vector<std::size_t> budgetWidths_;
};

// The whole table at once: rows as splitTableRow gives them (rows may
// differ in length); lines joined with "\n", no final line feed. Requires at
// least one row.
std::string renderPlainTextTable(const std::vector<std::vector<std::string>>& rows, TableFillBudget& fill);

// "| " + each cell padded with spaces to its column's width, joined with
// " | ", + " |". Missing cells are empty. `cells` are taken as they are (the
// caller has already cleaned them); `columnWidths` holds up to
// `columnCount` widths, and a column without one is not padded.
std::string formatPlainTextTableRow(const std::vector<std::string_view>& cells, std::size_t columnCount,
                                    const std::vector<std::size_t>& columnWidths);

}  // namespace wf::MarkdownConverter
