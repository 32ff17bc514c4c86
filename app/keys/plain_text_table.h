#pragma once
// A Markdown table laid out as aligned plain text, for places that show
// tables only as preformatted text (Slack). Widths count characters
// (extended grapheme clusters), one column each, wide ones included.
//
// Safe on any thread; renderPlainTextTable spends from the budget it is
// handed, which belongs to one conversion.
#include <cstddef>
#include <string>
#include <vector>

#include "app/keys/table_fill_budget.h"

namespace wf::MarkdownConverter {

// Cells as splitTableRow gives them; rows may differ in length. The first
// row is the header, followed by a rule line; lines joined with "\n", no
// final line feed. Requires at least one row. The first rows are aligned as
// far as `fill` (the conversion's budget) goes; the rows past it are written
// with just their own cells, each as wide as its text.
std::string renderPlainTextTable(const std::vector<std::vector<std::string>>& rows, TableFillBudget& fill);

// "| " + each cell padded with spaces to its column's width, joined with
// " | ", + " |". Missing cells are empty. `cells` are taken as they are (the
// caller has already cleaned them); `columnWidths` holds up to
// `columnCount` widths, and a column without one is not padded.
std::string formatPlainTextTableRow(const std::vector<std::string>& cells, std::size_t columnCount,
                                    const std::vector<std::size_t>& columnWidths);

}  // namespace wf::MarkdownConverter
