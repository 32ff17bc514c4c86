#pragma once
// Markdown into an HTML document that word processors, note and chat
// applications take as formatted text. Deliberately not CommonMark: each
// line is classified by its first characters and the block left open by the
// line before, so the result is predictable for the short notes people paste.
//
// Pure functions of their arguments; safe on any thread.
#include <string>
#include <string_view>
#include <vector>

namespace wf::MarkdownConverter {

// The complete HTML document (head with its style sheet, body, tail). With
// `slack` set, headings become bold paragraphs and tables and code blocks
// become preformatted plain text, which is all Slack's editor keeps. Tables
// keep within the bounds of table_fill_budget.h: at most maxTableColumns
// columns, and the rows past the document's cell budget are lines of a
// paragraph.
std::string convertMarkdownToHTML(std::string_view markdown, bool slack);

// The HTML of one span (a heading text, list item, quote, paragraph line or
// table cell): escaped first, then code spans, images, links, emphasis and
// strike-through. Emphasis and strike-through take no mark from inside a
// code span or an image's or link's address. Linear in the span's length.
std::string convertInlineMarkdownToHTML(std::string_view span);

// "&", "<", ">" and the double quote as entities; apostrophes stay.
std::string escapeHTML(std::string_view text);

// The trimmed cells of one pipe-table row, read in place; at least one cell
// and at most maxTableColumns (table_fill_budget.h): the last one holds the
// rest of the row as written, bars and all.
std::vector<std::string_view> splitTableRow(std::string_view line);
// The cells would outlive a line that is about to go.
std::vector<std::string_view> splitTableRow(std::string&& line) = delete;

}  // namespace wf::MarkdownConverter
