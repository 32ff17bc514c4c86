#include "app/keys/plain_text_table.h"

#include <algorithm>
#include <utility>

#include "app/keys/markdown_converter.h"
#include "app/keys/pattern_rewrite.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {

namespace {

// Appends the cell as it reads once its inline marks are gone: links keep
// their text, images vanish, and the cell's own "<", ">", "&" and quotes
// survive.
void appendCleanCell(std::string& out, std::string_view cell) {
  static const PatternRewrite tags(R"(<[^>]+>)", "", [](std::string_view s) { return s.find('<') != s.npos; });
  std::string text = convertInlineMarkdownToHTML(cell);
  tags.rewrite(text);
  if (text.find('&') != std::string::npos) {
    text = replacingAll(text, "&quot;", "\"");
    text = replacingAll(text, "&gt;", ">");
    text = replacingAll(text, "&lt;", "<");
    text = replacingAll(text, "&amp;", "&");
  }
  out += text;
}

// Each cell followed by the spaces that pad it to its column's width.
// `cellWidths` holds the cells' own widths where they are known already.
void appendRow(std::string& line, std::span<const std::string_view> cells, std::size_t columnCount,
               std::span<const std::size_t> columnWidths, std::span<const std::size_t> cellWidths) {
  appendTableRowAsText(line, columnCount, [&](std::string& out, std::size_t j) {
    const std::size_t width = j < columnWidths.size() ? columnWidths[j] : 0;
    std::size_t used = 0;
    if (j < cells.size()) {
      out += cells[j];
      if (width > 0) used = j < cellWidths.size() ? cellWidths[j] : graphemeCount(cells[j]);
    }
    if (width > used) out.append(width - used, ' ');
  });
}

}  // namespace

PlainTextTableWriter::PlainTextTableWriter(TableFillBudget& fill, LineSink sink) : fill_(fill), sink_(std::move(sink)) {
  fill_.beginTable();
}

void PlainTextTableWriter::addRow(std::span<const std::string_view> cells) {
  if (!aligning_) {
    line_.clear();
    appendTableRowAsText(line_, cells.size(),
                         [&cells](std::string& out, std::size_t j) { appendCleanCell(out, cells[j]); });
    sink_(line_);
    ++linesWritten_;
    return;
  }

  // Each cell takes its characters and the " | " after it.
  const std::size_t first = heldCells_.size();
  budgetWidths_.clear();
  for (std::string_view cell : cells) {
    const std::size_t start = heldText_.size();
    appendCleanCell(heldText_, cell);
    const std::size_t width = graphemeCount(std::string_view(heldText_).substr(start));
    heldCells_.push_back({heldText_.size(), width});
    budgetWidths_.push_back(width + tableTextCellSeparator.size());
  }
  if (fill_.placeRow(budgetWidths_) == TableRowPlacement::squared) {
    heldRowEnds_.push_back(heldCells_.size());
    if (columnWidths_.size() < cells.size()) columnWidths_.resize(cells.size(), 0);
    for (std::size_t j = 0; j < cells.size(); ++j) {
      columnWidths_[j] = std::max(columnWidths_[j], heldCells_[first + j].width);
    }
    return;
  }

  // The aligned rows are all there are; this one stands as it is, and when
  // it is the header, the rule under it follows its own cells.
  aligning_ = false;
  writeHeldRows();
  viewHeldCells(first, heldCells_.size());
  writeLine(cellViews_, cellViews_.size(), {}, {});
  if (linesWritten_ == 1) writeRule(cellWidths_);
  heldText_ = std::string();
  heldCells_ = std::vector<HeldCell>();
}

void PlainTextTableWriter::finish() {
  if (aligning_) writeHeldRows();
  heldText_ = std::string();
  heldCells_ = std::vector<HeldCell>();
}

void PlainTextTableWriter::writeHeldRows() {
  std::size_t first = 0;
  for (std::size_t end : heldRowEnds_) {
    viewHeldCells(first, end);
    writeLine(cellViews_, columnWidths_.size(), columnWidths_, cellWidths_);
    if (linesWritten_ == 1) writeRule(columnWidths_);
    first = end;
  }
  heldRowEnds_.clear();
}

void PlainTextTableWriter::viewHeldCells(std::size_t first, std::size_t last) {
  cellViews_.clear();
  cellWidths_.clear();
  std::size_t start = first == 0 ? 0 : heldCells_[first - 1].end;
  for (std::size_t k = first; k < last; ++k) {
    cellViews_.push_back(std::string_view(heldText_).substr(start, heldCells_[k].end - start));
    cellWidths_.push_back(heldCells_[k].width);
    start = heldCells_[k].end;
  }
}

void PlainTextTableWriter::writeLine(std::span<const std::string_view> cells, std::size_t columnCount,
                                     std::span<const std::size_t> columnWidths,
                                     std::span<const std::size_t> cellWidths) {
  line_.clear();
  appendRow(line_, cells, columnCount, columnWidths, cellWidths);
  sink_(line_);
  ++linesWritten_;
}

void PlainTextTableWriter::writeRule(std::span<const std::size_t> columnWidths) {
  line_ = "|";
  for (std::size_t j = 0; j < columnWidths.size(); ++j) {
    if (j > 0) line_ += '|';
    line_.append(columnWidths[j] + 2, '-');
  }
  line_ += '|';
  sink_(line_);
  ++linesWritten_;
}

std::string renderPlainTextTable(const std::vector<std::vector<std::string>>& rows, TableFillBudget& fill) {
  std::string table;
  PlainTextTableWriter writer(fill, [&table](std::string_view line) {
    if (!table.empty()) table += '\n';
    table += line;
  });
  std::vector<std::string_view> cells;
  for (const auto& row : rows) {
    cells.assign(row.begin(), row.end());
    writer.addRow(cells);
  }
  writer.finish();
  return table;
}

std::string formatPlainTextTableRow(const std::vector<std::string_view>& cells, std::size_t columnCount,
                                    const std::vector<std::size_t>& columnWidths) {
  std::string line;
  appendRow(line, cells, columnCount, columnWidths, {});
  return line;
}

}  // namespace wf::MarkdownConverter
