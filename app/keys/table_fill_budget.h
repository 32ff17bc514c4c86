#pragma once
// How much a conversion may write to square its tables. Squaring gives
// every row as many cells as the table's widest row and, in a plain-text
// table, every cell its column's width. What it adds is not in the input:
// one wide row over many short ones grows as rows times columns, so a few
// kilobytes of bars would become gigabytes of RTF. As in the table readers
// that follow GitHub's Markdown (cmark-gfm, markdown-it), filling in stops
// at a budget: past it a row is written with just the cells it has, each
// only as wide as its own text, so no text is lost and what a conversion
// writes stays within a fixed multiple of what it reads, plus the budget.
//
// The budget belongs to one conversion, not to each table: a budget per
// table would let many small tables spend it again and again.
//
// One object per conversion; not shared between threads.
#include <cstddef>
#include <span>
#include <vector>

namespace wf {

// The cells one conversion may fill in over all its tables: the number
// markdown-it allows a single table. No table a person writes comes near
// it: a Slack message holds at most 40,000 characters, so no table Slack
// would take is ever left unaligned. At about 115 bytes for each cell RTF
// fills in, it is some 7.5 MB.
inline constexpr std::size_t maxFilledTableCells = 65'536;

class TableFillBudget {
 public:
  explicit TableFillBudget(std::size_t cells = maxFilledTableCells) : cells_(cells) {}

  // The next table starts; what the squared rows of the earlier ones
  // filled in stays spent.
  void beginTable();

  // Offers the table's next row as the widths of its cells: 1 for each cell
  // of a table whose cells are drawn at the column's size (RTF), the
  // characters a cell takes for a plain-text table. A column is as wide as
  // its widest cell; a missing cell is filled in at the column's width. True
  // when the row joins the squared rows: squaring them all, this one
  // included, fills in no more than what is left of the budget. Once a row
  // is refused, every later row of the table is refused too, so the squared
  // rows are always the table's first ones.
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
};

}  // namespace wf
