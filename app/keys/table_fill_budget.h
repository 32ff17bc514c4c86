#pragma once
// The shape a conversion gives its tables, bounded so that what it writes
// and holds stays within a fixed multiple of what it reads. Three bounds:
//
// - Columns. A row holds at most maxTableColumns cells; what follows its
//   last cell stays in that cell as text, the bars between the cells kept.
//   One row of a few megabytes of bars would otherwise be a million cells,
//   each of which costs RTF a hundred bytes of borders and resets, and a
//   receiving editor lays out a table of ten thousand columns for minutes.
//
// - Filling in. Squaring gives every row as many cells as the table's
//   widest row and, in a plain-text table, every cell its column's width.
//   What it adds is not in the input: one wide row over many short ones
//   grows as rows times columns, so a few kilobytes of bars would become
//   gigabytes of RTF. As in the table readers that follow GitHub's Markdown
//   (cmark-gfm, markdown-it), filling in stops at a budget: past it a row is
//   written with just the cells it has, each only as wide as its own text.
//
// - Table cells. However square, a table of millions of cells is hundreds of
//   megabytes of RTF, and a plain-text table holds its rows until the
//   widest cell of each column is known. Past a budget of cells the rows
//   are text: lines of one paragraph, each "| a | b | c |" (in a plain-text
//   table, rows that stand unaligned, as past the fill budget, and are not
//   held).
//
// No text is lost past any bound. The budgets belong to one conversion, not
// to each table: a budget per table would let many small tables spend it
// again and again.
//
// One object per conversion; not shared between threads.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// The cells a row may hold: as many as Word holds in a table, the
// narrowest of the applications the tables are written for (a Markdown
// reader such as md4c stops at 128).
inline constexpr std::size_t maxTableColumns = 63;

// The cells one conversion may fill in over all its tables: the number
// markdown-it allows a single table. No table a person writes comes near
// it: a Slack message holds at most 40,000 characters, so no table Slack
// would take is ever left unaligned. At about 115 bytes for each cell RTF
// fills in, it is some 7.5 MB.
inline constexpr std::size_t maxFilledTableCells = 65'536;

// The cells of the input one conversion may set as table cells (in a
// plain-text table, cells of aligned rows), over all its tables. A megabyte
// of ordinary rows (40,000 of three cells) stays one table; at about 115
// bytes for each cell, RTF spends some 30 MB on them.
inline constexpr std::size_t maxTableCells = 262'144;

// What stands between the cells of a row written as text, and between the
// cells past the last column and the one they join.
inline constexpr std::string_view tableTextCellSeparator = " | ";

// Appends a row as text reads it, "| a | b | c |": `cells` cells, each
// appended by `appendCell(out, index)`.
template <typename AppendCell>
void appendTableRowAsText(std::string& out, std::size_t cells, AppendCell&& appendCell) {
  out += "| ";
  for (std::size_t j = 0; j < cells; ++j) {
    if (j > 0) out += tableTextCellSeparator;
    appendCell(out, j);
  }
  out += " |";
}

// Where a table's next row goes.
enum class TableRowPlacement : std::uint8_t {
  // A cell for each column, the missing ones filled in.
  squared,
  // A row of the table with just the cells it has (past the fill budget).
  ownCells,
  // Not a row of the table: a line of text (past the cell budget).
  text,
};

class TableFillBudget {
 public:
  explicit TableFillBudget(std::size_t cells = maxFilledTableCells, std::size_t tableCells = maxTableCells)
      : cells_(cells), tableCellsLeft_(tableCells) {}

  // The next table starts; what the squared rows of the earlier ones
  // filled in stays spent.
  void beginTable();

  // Places the table's next row, given as the widths of its cells: 1 for
  // each cell of a table whose cells are drawn at the column's size (RTF,
  // HTML), the characters a cell takes for a plain-text table. The row's
  // cells are spent from the cell budget; once they do not fit, this row
  // and every later row of the conversion, in any table, is text. A row
  // that fits is squared when admitRow admits it, else it keeps its cells.
  TableRowPlacement placeRow(std::span<const std::size_t> cellWidths);
  // The same for a row of `cells` cells of width 1.
  TableRowPlacement placeRow(std::size_t cells);

  // The fill budget alone. A column is as wide as its widest cell; a missing
  // cell is filled in at the column's width. True when the row joins the
  // squared rows: squaring them all, this one included, fills in no more
  // than what is left of the budget. Once a row is refused, every later row
  // of the table is refused too, so the squared rows are always the table's
  // first ones.
  bool admitRow(std::span<const std::size_t> cellWidths);

 private:
  std::size_t cells_;
  std::size_t spentBefore_ = 0;
  // The squared rows of the table being read.
  std::vector<std::size_t> columnWidths_;
  std::size_t rowWidth_ = 0;
  std::size_t rows_ = 0;
  std::size_t given_ = 0;
  bool refused_ = false;
  // The cell budget, for the whole conversion.
  std::size_t tableCellsLeft_;
  bool text_ = false;
  std::vector<std::size_t> unitWidths_;
};

}  // namespace wf
