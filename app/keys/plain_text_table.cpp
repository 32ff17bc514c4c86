#include "app/keys/plain_text_table.h"

#include <algorithm>

#include "app/keys/markdown_converter.h"
#include "app/keys/pattern_rewrite.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {

namespace {

constexpr std::string_view cellSeparator = " | ";

// The cell as it reads once its inline marks are gone: links keep their
// text, images vanish, and the cell's own "<", ">", "&" and quotes survive.
std::string cleanCell(std::string_view cell) {
  static const PatternRewrite tags(R"(<[^>]+>)", "", [](std::string_view s) { return s.find('<') != s.npos; });
  std::string text = convertInlineMarkdownToHTML(cell);
  tags.rewrite(text);
  if (text.find('&') == std::string::npos) return text;
  text = replacingAll(text, "&quot;", "\"");
  text = replacingAll(text, "&gt;", ">");
  text = replacingAll(text, "&lt;", "<");
  return replacingAll(text, "&amp;", "&");
}

}  // namespace

std::string renderPlainTextTable(const std::vector<std::vector<std::string>>& rows, TableFillBudget& fill) {
  std::vector<std::vector<std::string>> cleaned;
  cleaned.reserve(rows.size());
  for (const auto& row : rows) {
    std::vector<std::string> cells;
    cells.reserve(row.size());
    for (const auto& cell : row) cells.push_back(cleanCell(cell));
    cleaned.push_back(std::move(cells));
  }

  // The first rows are aligned as far as the fill budget goes; each cell
  // takes its characters and the " | " after it.
  fill.beginTable();
  std::size_t alignedRows = 0;
  std::size_t columnCount = 0;
  std::vector<std::size_t> widths;
  std::vector<std::size_t> cellWidths;
  for (; alignedRows < cleaned.size(); ++alignedRows) {
    const auto& row = cleaned[alignedRows];
    cellWidths.clear();
    for (const auto& cell : row) cellWidths.push_back(graphemeCount(cell) + cellSeparator.size());
    if (!fill.admitRow(cellWidths)) break;
    columnCount = std::max(columnCount, row.size());
    if (widths.size() < columnCount) widths.resize(columnCount, 0);
    for (std::size_t j = 0; j < row.size(); ++j) widths[j] = std::max(widths[j], cellWidths[j] - cellSeparator.size());
  }

  std::string rule = "|";
  for (std::size_t j = 0; j < columnCount; ++j) {
    if (j > 0) rule += '|';
    rule.append(widths[j] + 2, '-');
  }
  rule += '|';

  std::string table;
  for (std::size_t i = 0; i < cleaned.size(); ++i) {
    if (i > 0) table += '\n';
    if (i < alignedRows) {
      table += formatPlainTextTableRow(cleaned[i], columnCount, widths);
    } else {
      table += formatPlainTextTableRow(cleaned[i], cleaned[i].size(), {});
    }
    if (i == 0) {
      table += '\n';
      table += rule;
    }
  }
  return table;
}

std::string formatPlainTextTableRow(const std::vector<std::string>& cells, std::size_t columnCount,
                                    const std::vector<std::size_t>& columnWidths) {
  std::string line = "| ";
  for (std::size_t j = 0; j < columnCount; ++j) {
    if (j > 0) line += cellSeparator;
    std::size_t width = j < columnWidths.size() ? columnWidths[j] : 0;
    std::size_t used = 0;
    if (j < cells.size()) {
      line += cells[j];
      used = graphemeCount(cells[j]);
    }
    if (width > used) line.append(width - used, ' ');
  }
  line += " |";
  return line;
}

}  // namespace wf::MarkdownConverter
