#include "app/keys/html_to_rtf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/keys/markdown_converter.h"
#include "app/keys/table_fill_budget.h"
#include "platform/base/text.h"
#include "platform/posix/posix_process_runner.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// ASCII only, and every group closed: what any RTF reader needs.
::testing::AssertionResult isWellFormedRTF(const std::string& rtf) {
  if (!rtf.starts_with("{\\rtf1")) return ::testing::AssertionFailure() << "no RTF header";
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    auto byte = static_cast<unsigned char>(rtf[i]);
    if (byte >= 0x80) return ::testing::AssertionFailure() << "non-ASCII byte at " << i;
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      if (--depth < 0) return ::testing::AssertionFailure() << "group closed twice at " << i;
      if (depth == 0 && i + 1 != rtf.size()) return ::testing::AssertionFailure() << "text after the document";
    }
  }
  if (depth != 0) return ::testing::AssertionFailure() << depth << " groups left open";
  return ::testing::AssertionSuccess();
}

std::string rtfOfMarkdown(const std::string& markdown, bool slack = false) {
  return convertHTMLToRTF(MarkdownConverter::convertMarkdownToHTML(markdown, slack));
}

struct FragmentCase {
  const char* name;
  std::string markdown;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

class RTFOfMarkdown : public testing::TestWithParam<FragmentCase> {};

TEST_P(RTFOfMarkdown, WritesEveryConstructOfTheHTML) {
  const auto& c = GetParam();
  std::string rtf = rtfOfMarkdown(c.markdown);
  EXPECT_TRUE(isWellFormedRTF(rtf)) << rtf;
  for (const auto& fragment : c.present) EXPECT_NE(rtf.find(fragment), std::string::npos) << fragment << "\n" << rtf;
  for (const auto& fragment : c.absent) EXPECT_EQ(rtf.find(fragment), std::string::npos) << fragment << "\n" << rtf;
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, RTFOfMarkdown,
    testing::Values(
        FragmentCase{"style_head_is_skipped", "x", {"\\f0\\fs28 x\\par"}, {"font-family", "Menlo, monospace"}},
        FragmentCase{"headings", "# One\n## Two\n### Three\n#### Four",
                     {"{\\fs48\\b One}", "{\\fs39\\b Two}", "{\\fs33\\b Three}", "{\\b Four}"},
                     {}},
        FragmentCase{"emphasis_strike_and_code",
                     "**b** *i* ~~s~~ `c`",
                     {"{\\b b}", "{\\i i}", "{\\strike s}", "{\\f1\\fs25 c}"},
                     {}},
        FragmentCase{"bold_italic", "***x***", {"{\\b\\i x}"}, {}},
        FragmentCase{"space_keeps_the_format_of_its_text", "a **b**", {"\\f0\\fs28 a {\\b b}"}, {}},
        FragmentCase{"code_block_keeps_lines_and_spaces",
                     "```\nif (a) {\n  b\\c;\n}\n```",
                     {"{\\f1\\fs25 if (a) \\{\\line   b\\\\c;\\line \\}}\\par"},
                     {"\\line }"}},
        FragmentCase{"bullets_and_numbers",
                     "- x\n- y\n\n1. one\n2. two",
                     {"\\li360\\fi-360\\sa40\\tx360", "\\u8226?\\tab x\\par", "\\u8226?\\tab y\\par", "1.\\tab one\\par",
                      "2.\\tab two\\par"},
                     {}},
        FragmentCase{"task_boxes_replace_the_bullet", "- [x] done\n- [ ] open",
                     {"\\u9745? done\\par", "\\u9744? open\\par"}, {"\\u8226?"}},
        FragmentCase{"quote", "> q *i*", {"\\li280", "{\\cf2 \\u9614? q }{\\i\\cf2 i}"}, {}},
        FragmentCase{"table_with_header_and_short_row",
                     "| a | b |\n|---|---|\n| 1 |",
                     {"\\trowd", "\\cellx4500", "\\cellx9000", "{\\b a}\\cell", "\\f0\\fs28 1\\cell",
                      "\\pard\\intbl\\plain\\f0\\fs28 \\cell\n\\row"},
                     {}},
        FragmentCase{"link_is_a_hyperlink_field",
                     "see [the site](http://x.org/?a=1&b=2)",
                     {"\\f0\\fs28 see {\\field{\\*\\fldinst{HYPERLINK \"http://x.org/?a=1&b=2\"}}"
                      "{\\fldrslt {\\ul\\cf1 the site}}}"},
                     {}},
        FragmentCase{"image_shows_its_alternative_text", "![a cat](cat.png)", {"\\f0\\fs28 a cat\\par"}, {"cat.png"}},
        FragmentCase{"rule", "a\n\n---", {"\\brdrb\\brdrs\\brdrw10\\brsp20"}, {}},
        FragmentCase{"line_break_inside_paragraph", "a  \nb", {"\\f0\\fs28 a\\line b\\par"}, {}},
        FragmentCase{"spacer_is_an_empty_paragraph", "# A\n# B", {"\\par\n\\pard\\plain\\sa80\\f0\\fs28 \\par\n"}, {}},
        FragmentCase{"escaped_entities_come_back_as_characters", "a & b < c > \"d\"",
                     {"\\f0\\fs28 a & b < c > \"d\"\\par"}, {"&amp;", "&lt;", "&quot;"}},
        FragmentCase{"rtf_specials_are_escaped", "a\\b {c}", {"a\\\\b \\{c\\}"}, {}},
        FragmentCase{"non_ascii_as_signed_utf16_units", "caf\u00E9 \u2603 \U0001F600",
                     {"caf\\u233? \\u9731? \\u-10179?\\u-8704?"}, {}}),
    [](const testing::TestParamInfo<FragmentCase>& info) { return std::string(info.param.name); });

TEST(HTMLToRTF, CollapsesWhiteSpaceOutsidePre) {
  std::string rtf = convertHTMLToRTF("<p>  a \n\t b  </p><p>\n</p>");
  EXPECT_NE(rtf.find("\\f0\\fs28 a b\\par"), std::string::npos) << rtf;
  // The empty paragraph writes nothing.
  EXPECT_EQ(rtf.find("\\par\n\\pard"), std::string::npos) << rtf;
}

TEST(HTMLToRTF, PreDropsOnlyTheFirstAndLastLineFeed) {
  std::string rtf = convertHTMLToRTF("<pre>\n\n  x\r\ny\rz\n</pre>");
  EXPECT_NE(rtf.find("{\\f1\\fs25   x\\line y\\line z}\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\line {\\f1"), std::string::npos) << "the second leading line feed is a blank line\n" << rtf;
}

TEST(HTMLToRTF, SurvivesTagsTheConverterWritesOutOfOrder) {
  // Emphasis passes run over link addresses and across each other, so the
  // HTML can hold misnested tags, tags inside attribute values and tags
  // left open.
  for (const std::string html : {
           "<p><strong>a <em>b</strong> c</em></p>",
           "<p><a href=\"http://a<em>b</em>c\">x</a></p>",
           "<p><a href=\"<img alt=\"a\" src=\"b\">\">x</a></p>",
           "<p><a href=\"u\">open link",
           "<table><thead><tr><th>a",
           "<ul><li>a<pre><code>b",
           "<p>x</p></li></ul></table></pre></code></em></a><br></br>",
           "<p>a <b",
           "<p>a <!-- c",
           "<p>&#0; &#xD800; &#99999999; &#x110000; &bogus; &",
           "< p>a</ p>",
       }) {
    std::string rtf = convertHTMLToRTF(html);
    EXPECT_TRUE(isWellFormedRTF(rtf)) << html << "\n" << rtf;
  }
  EXPECT_NE(convertHTMLToRTF("<p><a href=\"http://a<em>b</em>c\">x</a></p>").find("HYPERLINK \"http://a<em>b</em>c\""),
            std::string::npos);
  std::string entities = convertHTMLToRTF("<p>&#0;&#xD800;&#65;&#x42;&bogus;</p>");
  EXPECT_NE(entities.find("\\u-3?\\u-3?AB&bogus;"), std::string::npos) << entities;
  // Misnested emphasis ends where its own closing tag is.
  std::string misnested = convertHTMLToRTF("<p><strong>a <em>b</strong> c</em> d</p>");
  EXPECT_NE(misnested.find("{\\b\\i b}{\\i  c} d\\par"), std::string::npos) << misnested;
}

// A row of 33 cells over one-cell rows: each short row fills in 32 cells,
// so 2,048 of them spend the document's whole budget. Every row is
// written; the ones past the budget with just their own cell, in this
// table and in any table after it.
TEST(HTMLToRTF, FillsInTableCellsUpToTheDocumentsBudget) {
  static_assert(maxFilledTableCells == 32 * 2048);
  const auto table = [](std::size_t shortRows, std::string_view more = {}) {
    std::string html = "<table><tr>";
    for (int j = 0; j < 33; ++j) html += "<td>a</td>";
    html += "</tr>";
    for (std::size_t i = 0; i < shortRows; ++i) html += "<tr><td>b</td></tr>";
    html += "</table>";
    html += more;
    return html;
  };
  const auto count = [](std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  };
  struct Case {
    const char* name;
    std::string html;
    std::size_t rows;
    std::size_t cells;
    std::size_t shortRows;
  };
  for (const Case& c : {
           Case{"the budget spent exactly", table(2048), 2049, 2049 * 33, 2048},
           Case{"one row past it", table(2049), 2050, 2049 * 33 + 1, 2049},
           Case{"a later table", table(2048, "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>"),
                2049 + 2, 2049 * 33 + 3, 2048},
       }) {
    SCOPED_TRACE(c.name);
    std::string rtf = convertHTMLToRTF(c.html);
    EXPECT_TRUE(isWellFormedRTF(rtf));
    EXPECT_EQ(count(rtf, "\\row\n"), c.rows);
    EXPECT_EQ(count(rtf, "\\cell\n"), c.cells);
    EXPECT_EQ(count(rtf, " b\\cell\n"), c.shortRows);
  }
}

std::size_t countOf(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// HTML from elsewhere may hold rows of any length: the cells past the last
// column go on in the row's last cell.
TEST(HTMLToRTF, JoinsCellsPastTheLastColumnToTheRowsLastCell) {
  static_assert(maxTableColumns == 63);
  std::string html = "<table><tr>";
  for (int j = 1; j <= 65; ++j) html += "<td>" + std::to_string(j) + "</td>";
  html += "</tr><tr><td><b>x</b></td></tr></table>";
  const std::string rtf = convertHTMLToRTF(html);
  EXPECT_TRUE(isWellFormedRTF(rtf));
  EXPECT_EQ(countOf(rtf, "\\cellx"), 2u * 63);
  EXPECT_NE(rtf.find("\\cellx8946\n"), std::string::npos) << "63 columns share the page";
  EXPECT_NE(rtf.find("\\pard\\intbl\\plain\\f0\\fs28 62\\cell\n"
                     "\\pard\\intbl\\plain\\f0\\fs28 63 | 64 | 65\\cell\n\\row"),
            std::string::npos);
}

// 8,192 rows of 32 cells spend the document's whole cell budget and make a
// table; the rows past it, of this table and of any after it, are lines of
// one paragraph.
TEST(HTMLToRTF, WritesRowsPastTheCellBudgetAsLinesOfAParagraph) {
  static_assert(maxTableCells == 8192 * 32);
  std::string row = "<tr>";
  for (int j = 0; j < 32; ++j) row += "<td>a</td>";
  row += "</tr>";
  std::string html = "<table>";
  for (int i = 0; i < 8192; ++i) html += row;
  html += "<tr><td><b>x</b></td><td>y</td></tr><tr><td>z</td></tr></table>";
  html += "<p>p</p><table><tr><td>t</td><td>u</td></tr></table>";
  const std::string rtf = convertHTMLToRTF(html);
  EXPECT_TRUE(isWellFormedRTF(rtf));
  EXPECT_EQ(countOf(rtf, "\\row\n"), 8192u);
  EXPECT_EQ(countOf(rtf, "\\cell\n"), 8192u * 32);
  EXPECT_TRUE(rtf.ends_with("\\row\n\\pard\\plain\\f0\\fs28 | {\\b x} | y |\\line | z |\\par\n"
                            "\\pard\\plain\\sa80\\f0\\fs28 p\\par\n\\pard\\plain\\f0\\fs28 | t | u |\\par\n}"))
      << rtf.substr(rtf.size() - 200);
}

// Long text is decoded a piece at a time: a sequence that straddles two
// pieces, or an ill-formed one's maximal part, reads as in one piece.
TEST(HTMLToRTF, DecodesLongTextAsAWhole) {
  struct Case {
    const char* name;
    std::string unit;
    std::string_view escaped;
  };
  for (const Case& c : {
           Case{"two bytes", "\u00E9", "\\u233?"},
           Case{"three bytes", "\u20AC", "\\u8364?"},
           Case{"four bytes", "\U0001F600", "\\u-10179?\\u-8704?"},
           Case{"a sequence cut short", "\xE2\x82", "\\u-3?"},
       }) {
    SCOPED_TRACE(c.name);
    for (std::size_t offset = 0; offset < 4; ++offset) {
      std::string text = std::string(offset, 'x');
      for (int i = 0; i < 3000; ++i) text += c.unit;
      const std::string rtf = convertHTMLToRTF("<p>" + text + "</p>");
      EXPECT_EQ(countOf(rtf, c.escaped), 3000u) << offset;
      EXPECT_EQ(countOf(rtf, "\\u-3?"), c.escaped == "\\u-3?" ? 3000u : 0u) << offset;
    }
  }
}

TEST(HTMLToRTF, KeepsTextOfUnknownTagsAndSkipsRawContent) {
  std::string rtf = convertHTMLToRTF(
      "<html><head><title>T</title><style>p { x }</style></head><body><div>one</div> <span>two</span>"
      "<script>three</script><!-- four --></body></html>");
  EXPECT_NE(rtf.find("one two"), std::string::npos) << rtf;
  for (std::string hidden : {"T}", "p \\{", "three", "four"}) EXPECT_EQ(rtf.find(hidden), std::string::npos) << hidden;
}

// ---- Read back by a real RTF reader --------------------------------------

constexpr const char* unrtfPath = "/usr/bin/unrtf";

std::string readBack(const std::string& rtf, const std::string& format) {
  test::TempDir dir;
  std::string path = dir.write("document.rtf", rtf);
  PosixProcessRunner runner;
  auto output = runner.runCapturingOutput(unrtfPath, {"--" + format, path});
  EXPECT_TRUE(output.has_value());
  if (!output) return "";
  EXPECT_TRUE(output->status.succeeded());
  return output->standardOutput;
}

// The lines of `text` that are not blank, trimmed.
std::vector<std::string> nonBlankLines(const std::string& text) {
  std::vector<std::string> lines;
  for (auto line : splitAtLineFeeds(text)) {
    auto trimmed = trimSpacesAndTabs(line);
    if (!trimmed.empty()) lines.emplace_back(trimmed);
  }
  return lines;
}

// Each expected line appears, in this order, among the reader's lines.
::testing::AssertionResult hasLinesInOrder(const std::string& text, const std::vector<std::string>& expected) {
  auto lines = nonBlankLines(text);
  std::size_t at = 0;
  for (const auto& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    if (at == lines.size()) return ::testing::AssertionFailure() << "missing or out of order: \"" << want << "\"";
    ++at;
  }
  return ::testing::AssertionSuccess();
}

const std::string sampleDocument =
    "# Title with *style*\n"
    "Some **bold**, *italic*, ~~gone~~ and `code` with caf\u00E9 & <tags>.\n"
    "Second line of the paragraph  \n"
    "after a break.\n"
    "\n"
    "- first\n"
    "- [x] done task\n"
    "- [ ] open task\n"
    "\n"
    "1. one\n"
    "2. two\n"
    "\n"
    "> quoted *text*\n"
    "\n"
    "| Name | Qty |\n"
    "|------|-----|\n"
    "| apple | 3 |\n"
    "| pear |\n"
    "\n"
    "```cpp\n"
    "int main() { return a < b; }\n"
    "```\n"
    "---\n"
    "[a link](https://example.org/?a=1&b=2) and ![alt text](img.png) \U0001F600\n";

class RTFReadBack : public testing::Test {
 protected:
  void SetUp() override {
    if (access(unrtfPath, X_OK) != 0) GTEST_SKIP() << "unrtf is not installed";
  }
};

TEST_F(RTFReadBack, UnrtfReadsTheTextOfEveryConstruct) {
  std::string rtf = rtfOfMarkdown(sampleDocument);
  ASSERT_TRUE(isWellFormedRTF(rtf));
  // unrtf's plain text is ASCII: other characters read as "?".
  std::string text = readBack(rtf, "text");
  EXPECT_TRUE(hasLinesInOrder(text, {
                                        "Title with style",
                                        "Some bold, italic, gone and code with caf? & <tags>. Second line of the "
                                        "paragraph",
                                        "after a break.",
                                        "first",
                                        "? done task",
                                        "? open task",
                                        "one",
                                        "two",
                                        "? quoted text",
                                        "Name\tQty",
                                        "apple\t3",
                                        "pear",
                                        "int main() { return a < b; }",
                                        "\"https://example.org/?a=1&b=2\" and alt text ??",
                                    }))
      << text;
}

TEST_F(RTFReadBack, UnrtfReadsUnicodeAndFormatting) {
  std::string html = readBack(rtfOfMarkdown(sampleDocument), "html");
  for (std::string expected : {
           "<font size=\"6\"><b>Title with </b></font>",
           "<b><i>style</i></b>",
           "<b>bold</b>",
           "<i>italic</i>",
           "<s>gone</s>",
           "<font face=\"Menlo\"><font size=\"3\">code</font></font>",
           "caf&eacute; &amp; &lt;tags&gt;",
           "paragraph<br>\nafter a break.",
           "&#9745; done task",
           "&#9744; open task",
           "<font color=\"#555555\">&#9614; quoted </font>",
           "<tr><td><b>Name</b></td>\n<td><b>Qty</b></td>",
           "<tr><td>apple</td>\n<td>3</td>\n</tr>",
           "int main() { return a &lt; b; }",
           "https://example.org/?a=1&b=2",
           "alt text &#55357;&#56832;",
       }) {
    EXPECT_NE(html.find(expected), std::string::npos) << expected << "\n" << html;
  }
}

TEST_F(RTFReadBack, UnrtfReadsSlackTablesAsPreformattedLines) {
  std::string rtf = rtfOfMarkdown("# Plan\n| a | bb |\n|---|---|\n| ccc | d |\n\n```\nx  <  y\n```", true);
  ASSERT_TRUE(isWellFormedRTF(rtf));
  // The alignment spaces are in the document; unrtf squeezes runs of
  // spaces when it reads, so the read-back lines have single spaces.
  EXPECT_NE(rtf.find("{\\f1\\fs25 | a   | bb |\\line |-----|----|\\line | ccc | d  |}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\f1\\fs25 x  <  y}"), std::string::npos) << rtf;
  std::string text = readBack(rtf, "text");
  EXPECT_TRUE(hasLinesInOrder(text, {"Plan", "| a | bb |", "|-----|----|", "| ccc | d |", "x < y"})) << text;
}

}  // namespace
}  // namespace wf
