/*
 * Compares the converter's output with exact expected text, from the complete document down to the
 * escaping and row-splitting helpers. Document cases pass Markdown through the conversion, strip
 * the fixed head and tail with body(), and compare the blocks that remain; the HTML and Slack
 * suites share that one check and differ in the flag they pass. Inline cases call the span
 * conversion directly, so no block markup surrounds their results. The tests at the end build rows
 * with numberedRow() that sit exactly at, or just past, the column and cell limits, and static
 * assertions tie their literal counts to those limits.
 */
#include "app/keys/markdown_converter.h"

#include <gtest/gtest.h>

#include "app/keys/table_fill_budget.h"

#include <string>
#include <vector>

namespace wf::MarkdownConverter {
namespace {

// Its newline belongs to the head and the tail's leading newline to the tail, so an extracted body
// has no newline of the frame at either end, and an empty document yields an empty string.
constexpr std::string_view bodyOpen = "<body>\n";
constexpr std::string_view documentTail = "\n</body>\n</html>";

// The part between "<body>\n" and the tail, after checking both are there.
std::string body(const std::string& document) {
  // The first match is the real one, because the head precedes all converted text.
  auto open = document.find(bodyOpen);
  EXPECT_NE(open, std::string::npos);
  EXPECT_TRUE(document.ends_with(documentTail)) << document;
  // The expectations above record a failure but do not stop the function, and a function that
  // returns a value cannot use ASSERT. Returning the whole document avoids offset arithmetic on
  // npos and lets the caller's comparison print what came out.
  if (open == std::string::npos || !document.ends_with(documentTail)) return document;
  std::size_t start = open + bodyOpen.size();
  return document.substr(start, document.size() - documentTail.size() - start);
}

// Each quoted line is a paragraph of its own that starts with this bar character, so a run of two
// quoted lines repeats the prefix twice.
constexpr std::string_view quoteOpen = "<p style=\"padding-left:1em;color:#555;\">\u258E ";
// The list marker is switched off because a box character, &#9745; when ticked or &#9744; when
// not, takes its place at the start of the item.
constexpr std::string_view taskOpen = "<li style=\"list-style:none;\">";

TEST(MarkdownDocument, HeadIsTheFixedStyleSheetAndTailClosesTheDocument) {
  std::string document = convertMarkdownToHTML("", false);
  // ASSERT rather than EXPECT: the subtraction below relies on the tail being present.
  ASSERT_TRUE(document.ends_with(documentTail));
  std::string head = document.substr(0, document.size() - documentTail.size());
  // The byte count covers the style rules between the fragments checked below, so a change of
  // length anywhere in the head fails here. It includes "<body>\n"; an intended edit of the style
  // sheet must update this number, and the line count too if lines come or go.
  EXPECT_EQ(head.size(), 1191u);
  EXPECT_TRUE(head.starts_with("<html>\n<head>\n<meta charset=\"utf-8\">\n<style>\nbody { font-family: "
                               "-apple-system, system-ui, sans-serif; font-size: 14px; line-height: 1.5; "
                               "color: #1d1d1f; }\n"));
  EXPECT_NE(head.find("\n:not(pre) > code { background: #f0f0f0; padding: 0.15em 0.3em; border-radius: 3px; }\n"),
            std::string::npos);
  EXPECT_TRUE(head.ends_with("a { color: #0366d6; text-decoration: underline; }\n</style>\n</head>\n<body>\n"));
  std::size_t lines = 0;
  // Each comparison adds 1 for a newline and 0 otherwise; the newline after "<body>" is counted as
  // well.
  for (char c : head) lines += c == '\n';
  EXPECT_EQ(lines, 25u);
  // Slack mode shares the head.
  EXPECT_EQ(convertMarkdownToHTML("", true), document);
}

// One conversion and its expected body, without head and tail. The name becomes part of the test's
// name, so it must be unique within its suite and hold only letters, digits and underscores.
struct DocumentCase {
  const char* name;
  std::string markdown;
  bool slack;
  std::string body;
};

// Instantiated twice below, so a rule added to the shared check applies to both output modes.
class MarkdownDocumentBody : public testing::TestWithParam<DocumentCase> {};

TEST_P(MarkdownDocumentBody, ConvertsAsTheLineRulesSay) {
  const auto& c = GetParam();
  EXPECT_EQ(body(convertMarkdownToHTML(c.markdown, c.slack)), c.body);
}

// Held as std::string because a string_view cannot be joined to a literal with +, as the expected
// bodies below do.
const std::string quote(quoteOpen);
const std::string task(taskOpen);

// Blocks are joined by one newline, and paragraph lines and list items keep their own newline
// before the closing tag. The "<br>" spacer depends on what came before: "# T" directly followed
// by a fence has none, a blank line between them brings it, and a rule has none on either side.
// List marks must stand at the very start of the line, while a rule may be indented. "####### x"
// has seven marks, one more than matchHeadingLine accepts, so it stays a paragraph.
INSTANTIATE_TEST_SUITE_P(
    Html, MarkdownDocumentBody,
    testing::Values(
        DocumentCase{"empty_text", "", false, ""},
        DocumentCase{"worked_example", "# Hi\nSome *text*\n- a\n- b", false,
                     "<h1>Hi</h1>\n<p>Some <em>text</em>\n</p>\n<ul><li>a\n</li><li>b\n</li></ul>"},
        DocumentCase{"worked_table", "| a | b |\n|---|---|\n| 1 | 2 |", false,
                     "<table><thead>\n<tr><th>a</th><th>b</th></tr>\n</thead><tbody>\n"
                     "<tr><td>1</td><td>2</td></tr>\n</tbody></table>"},
        DocumentCase{"seven_hashes_are_a_paragraph", "####### x", false, "<p>####### x\n</p>"},
        DocumentCase{"hash_without_space_is_a_paragraph", "#x", false, "<p>#x\n</p>"},
        DocumentCase{"heading_levels_and_trimmed_text", "###   Three  ", false, "<h3>Three</h3>"},
        DocumentCase{"fence_right_after_heading_has_no_spacer", "# T\n```\ncode\n```", false,
                     "<h1>T</h1>\n<pre><code>\ncode\n</code></pre>"},
        DocumentCase{"blank_line_between_heading_and_fence_brings_spacer", "# T\n\n```\ncode\n```", false,
                     "<h1>T</h1>\n<br>\n<pre><code>\ncode\n</code></pre>"},
        DocumentCase{"second_heading_gets_spacer", "# A\n## B", false, "<h1>A</h1>\n<br>\n<h2>B</h2>"},
        DocumentCase{"lone_quote_mark_sets_output_for_the_table_spacer", ">\n| a |", false,
                     "<br>\n<table><thead>\n<tr><th>a</th></tr>\n</thead></table>"},
        DocumentCase{"two_trailing_spaces_break_the_line", "text  \nmore", false, "<p>text<br>\nmore\n</p>"},
        DocumentCase{"one_trailing_space_stays", "text ", false, "<p>text \n</p>"},
        DocumentCase{"ticked_task", "- [x] done", false, "<ul>" + task + "&#9745; done\n</li></ul>"},
        DocumentCase{"any_ticked_box_in_the_line_ticks", "- [ ] buy [x]", false,
                     "<ul>" + task + "&#9745; buy [x]\n</li></ul>"},
        DocumentCase{"tasks_and_bullets_share_a_list", "- [ ] a\n- b\n* [X] c", false,
                     "<ul>" + task + "&#9744; a\n</li><li>b\n</li>" + task + "&#9745; c\n</li></ul>"},
        DocumentCase{"numbered_list_restarts_at_one", "3. third\n7. next", false,
                     "<ol><li>third\n</li><li>next\n</li></ol>"},
        DocumentCase{"separator_before_any_row_is_dropped", "|---|---|", false, ""},
        DocumentCase{"header_only_table", "| a |", false, "<table><thead>\n<tr><th>a</th></tr>\n</thead></table>"},
        DocumentCase{"table_without_separator_still_gets_a_body", "| a |\n| b |", false,
                     "<table><thead>\n<tr><th>a</th></tr>\n</thead><tbody>\n<tr><td>b</td></tr>\n</tbody></table>"},
        DocumentCase{"dashes_are_a_rule_not_a_separator", "---", false, "<hr>"},
        DocumentCase{"indented_spaced_rule", "   * * *", false, "<hr>"},
        DocumentCase{"open_code_block_is_closed_and_escaped", "```swift\na < *b*", false,
                     "<pre><code class=\"language-swift\">\na &lt; *b*\n</code></pre>"},
        DocumentCase{"code_lines_keep_blank_lines_and_marks", "```\n# not a heading\n\n- x\n```", false,
                     "<pre><code>\n# not a heading\n\n- x\n</code></pre>"},
        DocumentCase{"fence_language_is_escaped", "``` a\"b\n```", false,
                     "<pre><code class=\"language-a&quot;b\">\n</code></pre>"},
        DocumentCase{"quote_run", "> hi\n> *there*", false,
                     quote + "hi</p>\n" + quote + "<em>there</em></p>"},
        DocumentCase{"quote_after_paragraph_gets_spacer", "p\n> q", false,
                     "<p>p\n</p>\n<br>\n" + quote + "q</p>"},
        DocumentCase{"table_after_paragraph_gets_spacer", "text\n| a |", false,
                     "<p>text\n</p>\n<br>\n<table><thead>\n<tr><th>a</th></tr>\n</thead></table>"},
        DocumentCase{"table_right_after_heading_has_no_spacer", "# H\n| a |", false,
                     "<h1>H</h1>\n<table><thead>\n<tr><th>a</th></tr>\n</thead></table>"},
        DocumentCase{"indented_list_line_is_a_paragraph", "  - x", false, "<p>  - x\n</p>"},
        DocumentCase{"paragraph_continues_until_blank_line", "a\nb\n\nc", false, "<p>a\nb\n</p>\n<p>c\n</p>"},
        DocumentCase{"rule_closes_list_without_spacer", "- a\n***\n1. b", false,
                     "<ul><li>a\n</li></ul>\n<hr>\n<ol><li>b\n</li></ol>"},
        DocumentCase{"carriage_return_stays_in_its_line", "a\r\nb", false, "<p>a\r\nb\n</p>"},
        DocumentCase{"no_break_space_line_is_blank", "a\n\u00A0\nb", false, "<p>a\n</p>\n<p>b\n</p>"},
        // ICU's "\s" and "\d" are Unicode-aware: the quick tests before the
        // line patterns must not lose these.
        DocumentCase{"unicode_space_after_bullet_mark", "-\u2003item", false, "<ul><li>item\n</li></ul>"},
        DocumentCase{"non_ascii_digits_number_an_item", "\u0663. three", false, "<ol><li>three\n</li></ol>"},
        DocumentCase{"rule_after_no_break_space", "\u00A0- - -", false, "<hr>"},
        DocumentCase{"inline_marks_in_cells", "| **a** | [l](u) |", false,
                     "<table><thead>\n<tr><th><strong>a</strong></th><th><a href=\"u\">l</a></th></tr>\n"
                     "</thead></table>"}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// Column widths come from the text before escaping. In the first table the widest cells are "ccc"
// and "bb", 3 and 2 characters, and the separator has two more dashes than each width, so 5 and 4.
// "x < y" is 5 characters and gets 7 dashes although its escaped form is longer. A separator is
// drawn even when the Markdown has none, and a fence's language is dropped.
INSTANTIATE_TEST_SUITE_P(
    Slack, MarkdownDocumentBody,
    testing::Values(
        DocumentCase{"heading_is_bold_paragraph", "# Title", true, "<p><strong>Title</strong></p>"},
        DocumentCase{"table_is_one_preformatted_piece", "| a | bb |\n|---|---|\n| ccc | d |", true,
                     "<pre>| a   | bb |\n|-----|----|\n| ccc | d  |</pre>"},
        DocumentCase{"table_text_is_escaped_once", "| x < y | a & b |", true,
                     "<pre>| x &lt; y | a &amp; b |\n|-------|-------|</pre>"},
        DocumentCase{"code_block_is_one_preformatted_piece", "```js\nx < y\n\nz\n```", true,
                     "<pre>x &lt; y\n\nz</pre>"},
        DocumentCase{"spacer_and_other_blocks_as_in_html", "text\n```\nc", true, "<p>text\n</p>\n<br>\n<pre>c</pre>"},
        DocumentCase{"lists_quotes_and_rules_unchanged", "- a\n\n> q\n---", true,
                     "<ul><li>a\n</li></ul>\n<br>\n" + quote + "q</p>\n<hr>"}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// A span and its exact HTML; the name follows the same rules as in DocumentCase.
struct InlineCase {
  const char* name;
  std::string span;
  std::string html;
};

class InlineMarkdown : public testing::TestWithParam<InlineCase> {};

TEST_P(InlineMarkdown, ConvertsTheSpan) { EXPECT_EQ(convertInlineMarkdownToHTML(GetParam().span), GetParam().html); }

// Several cases depend on which marks are paired first. In "**open *and" the double star finds no
// partner, so the single-star pass pairs the first star with the one before "and" and leaves the
// second star as text inside the emphasis. In "``a`b``" the second backtick opens the code span
// and the third closes it, leaving the others as text. Underscores within a word do not open
// emphasis, but Unicode spaces and punctuation count as word boundaries.
INSTANTIATE_TEST_SUITE_P(
    Passes, InlineMarkdown,
    testing::Values(
        InlineCase{"bold_and_italic", "**bold** and *it*", "<strong>bold</strong> and <em>it</em>"},
        InlineCase{"snake_case_keeps_underscores", "snake_case_name", "snake_case_name"},
        InlineCase{"underscore_italic_before_punctuation", "an _it_.", "an <em>it</em>."},
        InlineCase{"underscore_italic_after_unicode_space", "a\u2003_b_ c", "a\u2003<em>b</em> c"},
        InlineCase{"bold_italic_stars", "***both***", "<strong><em>both</em></strong>"},
        InlineCase{"bold_italic_underscores", "___both___", "<strong><em>both</em></strong>"},
        InlineCase{"underscore_bold", "__b__", "<strong>b</strong>"},
        InlineCase{"strike", "~~old~~", "<del>old</del>"},
        InlineCase{"double_backtick_code", "``a b``", "<code>a b</code>"},
        InlineCase{"backtick_inside_double_backticks_is_not_one_span", "``a`b``", "`<code>a</code>b``"},
        InlineCase{"marks_inside_a_code_span_stay", "`*x* __y__ ~~z~~`", "<code>*x* __y__ ~~z~~</code>"},
        InlineCase{"emphasis_around_a_code_span", "*a `b*c` d*", "<em>a <code>b*c</code> d</em>"},
        InlineCase{"underscores_in_a_link_address_stay", "[x](https://example.com/__init__)",
                   "<a href=\"https://example.com/__init__\">x</a>"},
        InlineCase{"stars_in_a_link_address_stay", "see [a *b*](http://h/*p*) *c*",
                   "see <a href=\"http://h/*p*\">a <em>b</em></a> <em>c</em>"},
        InlineCase{"an_image_address_keeps_its_marks", "![pic](x_y_ ~~z~~)",
                   "<img alt=\"pic\" src=\"x_y_ ~~z~~\">"},
        InlineCase{"an_italic_may_close_after_an_address", "_see [it](a_b) now_ ok",
                   "<em>see <a href=\"a_b\">it</a> now</em> ok"},
        InlineCase{"image", "![alt](pic.png)", "<img alt=\"alt\" src=\"pic.png\">"},
        InlineCase{"image_with_empty_alt", "![](pic.png)", "<img alt=\"\" src=\"pic.png\">"},
        InlineCase{"link_carries_entities", "[a & b](http://x?a=1&b=2)",
                   "<a href=\"http://x?a=1&amp;b=2\">a &amp; b</a>"},
        InlineCase{"markup_is_escaped", "<b>\"q\" it's", "&lt;b&gt;&quot;q&quot; it's"},
        InlineCase{"unbalanced_marks_stay", "**open and ~~ _x", "**open and ~~ _x"},
        InlineCase{"single_star_pass_takes_what_bold_left", "**open *and", "<em>*open </em>and"},
        InlineCase{"empty", "", ""},
        InlineCase{"non_ascii_text", "caf\u00E9 *\u00FC*", "caf\u00E9 <em>\u00FC</em>"}),
    [](const testing::TestParamInfo<InlineCase>& info) { return std::string(info.param.name); });

// Replacing "&" after "<" would turn "&lt;" into "&amp;lt;". The final "&amp;" in the input
// becomes "&amp;amp;": existing entities are not recognised, so text must be escaped exactly once.
TEST(EscapeHTML, EscapesAmpersandFirstAndLeavesApostrophes) {
  EXPECT_EQ(escapeHTML("a & <b> \"c\" 'd' &amp;"), "a &amp; &lt;b&gt; &quot;c&quot; 'd' &amp;amp;");
  EXPECT_EQ(escapeHTML(""), "");
}

TEST(SplitTableRow, TrimsOuterBarsAndCells) {
  struct Case {
    std::string line;
    // Views of string literals, which last for the whole program.
    std::vector<std::string_view> cells;
  };
  // The vector lives until the loop ends, so the cells returned as views into c.line stay valid
  // during the comparison. One outer bar is taken from each side before splitting: "||" leaves
  // nothing, which is one empty cell, while "|||" leaves one bar between two empty cells. A
  // backslash does not protect a bar; it stays as the cell's last character.
  for (const auto& c : std::vector<Case>{
           {"| a | b |", {"a", "b"}},
           {"a|b", {"a", "b"}},
           {"  |x|  ", {"x"}},
           {"| a | | b", {"a", "", "b"}},
           {"| a \\| b |", {"a \\", "b"}},
           {"", {""}},
           {"|", {""}},
           {"||", {""}},
           {"|||", {"", ""}},
       }) {
    EXPECT_EQ(splitTableRow(c.line), c.cells) << c.line;
  }
}

// "|c1|c2|...|cN|".
std::string numberedRow(std::size_t cells) {
  // The opening bar is written once and each cell adds its closing bar, so numberedRow(2) is
  // "|c1|c2|". With no spaces, the number of bars is exactly one more than the number of cells.
  std::string row = "|";
  for (std::size_t j = 1; j <= cells; ++j) row += "c" + std::to_string(j) + "|";
  return row;
}

TEST(SplitTableRow, KeepsTheRestOfARowPastTheLastColumnInItsLastCell) {
  // The literals 61 to 65 in this test follow from this limit; changing it stops the build here
  // until they are worked out again.
  static_assert(maxTableColumns == 63);
  // Named variables are required: passing numberedRow's temporary string straight in would select
  // the deleted overload, since the cells are views into the row.
  const std::string full = numberedRow(63);
  EXPECT_EQ(splitTableRow(full).size(), 63u);
  EXPECT_EQ(splitTableRow(full).back(), "c63");
  const std::string longer = numberedRow(65);
  const auto cells = splitTableRow(longer);
  EXPECT_EQ(cells.size(), 63u);
  // Index 61 is the 62nd cell, the last one to be split off on its own; the 63rd takes everything
  // that remains.
  EXPECT_EQ(cells[61], "c62");
  EXPECT_EQ(cells.back(), "c63|c64|c65");
  // As written, spaces and bars alike; only the row's outer bars and the
  // cell's outer spaces go.
  const std::string spaced = "| " + std::string(62, '|') + " a |  | b |";
  // After the outer bars go, the 62 bars in the middle end the first 62 cells, all blank, and " a
  // |  | b " is left for the 63rd.
  EXPECT_EQ(splitTableRow(spaced).back(), "a |  | b");
  const std::string bars(100, '|');
  // Two of the 100 bars are the row's outer ones and 62 end the cells before the last, so 36
  // remain as text in the last cell.
  EXPECT_EQ(splitTableRow(bars).back(), std::string(100 - 64, '|'));
}

TEST(MarkdownDocument, ARowPastTheLastColumnEndsInACellOfTheRest) {
  std::string cells;
  // Stops at 62 because the 63rd header cell is the merged one, "c63|c64", checked separately.
  for (std::size_t j = 1; j <= 62; ++j) cells += "<th>c" + std::to_string(j) + "</th>";
  EXPECT_EQ(body(convertMarkdownToHTML(numberedRow(64), false)),
            "<table><thead>\n<tr>" + cells + "<th>c63|c64</th></tr>\n</thead></table>");
  const std::string slack = body(convertMarkdownToHTML(numberedRow(64), true));
  EXPECT_TRUE(slack.starts_with("<pre>| c1 | c2 | ")) << slack;
  // The header's end is matched together with the first separator column: "c1" is 2 wide, which
  // gives 4 dashes. The bar inside the last cell is printed as text and starts no new column.
  EXPECT_NE(slack.find(" | c62 | c63|c64 |\n|----|"), std::string::npos) << slack;
}

// 8,192 rows of 32 cells are the conversion's whole cell budget: they make
// a table. The rows past it, of this table and of every later one, are
// lines of one paragraph, their cells' marks converted; in Slack's plain
// table they stand unaligned.
TEST(MarkdownDocument, RowsPastTheCellBudgetAreLinesOfAParagraph) {
  // The row counts below are derived from this product, 262,144 cells.
  static_assert(maxTableCells == 8192 * 32);
  const std::string row = numberedRow(32);
  std::string markdown = row + "\n|--|--|\n";
  // Starts at 1 because the header row already used 32 cells: 8,191 more rows make 8,192 and spend
  // the budget exactly. The separator line costs nothing.
  for (int i = 1; i < 8192; ++i) markdown += row + "\n";
  // Two rows follow the exhausted budget, the second without a closing bar, then a plain paragraph
  // and a second table that starts with no budget left.
  markdown += "| **x** | y |\n|z\n\nafter\n\n| t | v |\n|---|---|\n| u |";
  std::string rowHTML = "<tr>";
  for (int j = 1; j <= 32; ++j) rowHTML += "<td>c" + std::to_string(j) + "</td>";
  rowHTML += "</tr>";

  const std::string html = body(convertMarkdownToHTML(markdown, false));
  // The first paragraph in the body is the one that begins with the overflowing row, so no row
  // within the budget was turned into text. The check on the ending below confirms that the
  // paragraph exists.
  EXPECT_EQ(html.find("<p>"), html.find("<p>| <strong>x</strong>"));
  // The last row inside the table is a full one of 32 cells. Each later row is rebuilt with bars
  // around its cells, so "|z" ends as "| z |", and a "<br>" precedes every row after the first.
  // The second table loses its separator line here but keeps the spacer a table gets after a
  // paragraph.
  EXPECT_TRUE(html.ends_with(rowHTML +
                             "\n</tbody></table>\n<p>| <strong>x</strong> | y |\n<br>| z |\n</p>\n"
                             "<p>after\n</p>\n<br>\n<p>| t | v |\n<br>| u |\n</p>"))
      << html.substr(html.size() - 300);

  const std::string slack = body(convertMarkdownToHTML(markdown, true));
  // Overflowing rows stay in the same "<pre>" as their table, with "x" not padded to the width of
  // "c1" above it. The emphasis marks are gone, and the short row "| u |" is not filled up to two
  // cells.
  EXPECT_TRUE(slack.ends_with(" c31 | c32 |\n| x | y |\n| z |</pre>\n<p>after\n</p>\n<br>\n"
                              "<pre>| t | v |\n|---|---|\n| u |</pre>"))
      << slack.substr(slack.size() - 300);
}

}  // namespace
}  // namespace wf::MarkdownConverter
