#include "app/keys/table_fill_budget.h"

#include <algorithm>

namespace wf {

void TableFillBudget::beginTable() {
  spentBefore_ += rows_ * rowWidth_ - given_;
  columnWidths_.clear();
  rowWidth_ = 0;
  rows_ = 0;
  given_ = 0;
  refused_ = false;
}

TableRowPlacement TableFillBudget::placeRow(std::span<const std::size_t> cellWidths) {
  if (!text_) {
    if (cellWidths.size() <= tableCellsLeft_) {
      tableCellsLeft_ -= cellWidths.size();
      return admitRow(cellWidths) ? TableRowPlacement::squared : TableRowPlacement::ownCells;
    }
    text_ = true;
  }
  return TableRowPlacement::text;
}

TableRowPlacement TableFillBudget::placeRow(std::size_t cells) {
  if (unitWidths_.size() < cells) unitWidths_.resize(cells, 1);
  return placeRow(std::span(unitWidths_).first(cells));
}

bool TableFillBudget::admitRow(std::span<const std::size_t> cellWidths) {
  if (refused_) return false;
  std::size_t rowWidth = rowWidth_;
  std::size_t given = given_;
  for (std::size_t j = 0; j < cellWidths.size(); ++j) {
    const std::size_t column = j < columnWidths_.size() ? columnWidths_[j] : 0;
    if (cellWidths[j] > column) rowWidth += cellWidths[j] - column;
    given += cellWidths[j];
  }
  const std::size_t rows = rows_ + 1;
  // Squared, the rows fill in rows * rowWidth - given; compared by division,
  // since the product of two lengths of the input may not fit.
  const std::size_t allowed = cells_ - spentBefore_ + given;
  if (rowWidth != 0 && rows > allowed / rowWidth) {
    refused_ = true;
    return false;
  }
  if (cellWidths.size() > columnWidths_.size()) columnWidths_.resize(cellWidths.size(), 0);
  for (std::size_t j = 0; j < cellWidths.size(); ++j) columnWidths_[j] = std::max(columnWidths_[j], cellWidths[j]);
  rowWidth_ = rowWidth;
  rows_ = rows;
  given_ = given;
  return true;
}

}  // namespace wf
