/*
 * Converts Markdown to a complete HTML document line by line, or to a plainer form for Slack with
 * bold paragraphs for headings and aligned text for tables. The text is cut at line feeds and each
 * line goes to a DocumentWriter, which offers it to its block readers in a fixed order; the first
 * to accept it ends the open block if the kind changes, writes its HTML and records the new state.
 * Inline text is escaped first and then rewritten by a series of passes. Finishing closes the
 * block still open and moves the document out, so a writer serves for one conversion.
 */
#include "app/keys/markdown_converter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "app/keys/inline_rewrite.h"
#include "app/keys/markdown_line_patterns.h"
#include "app/keys/markdown_scan.h"
#include "app/keys/plain_text_table.h"
#include "app/keys/table_fill_budget.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {

namespace {

constexpr std::string_view htmlHead =
    "<html>\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<style>\n"
    "body { font-family: -apple-system, system-ui, sans-serif; font-size: 14px; line-height: 1.5; color: #1d1d1f; }\n"
    "h1 { font-size: 1.7em; font-weight: bold; margin: 0.6em 0 0.3em; }\n"
    "h2 { font-size: 1.4em; font-weight: bold; margin: 0.5em 0 0.25em; }\n"
    "h3 { font-size: 1.17em; font-weight: 600; margin: 0.4em 0 0.2em; }\n"
    "h4, h5, h6 { font-size: 1em; font-weight: 600; margin: 0.3em 0 0.15em; }\n"
    "p { margin: 0.4em 0; }\n"
    "ul, ol { margin: 0.3em 0; padding-left: 1.5em; }\n"
    "li { margin: 0.15em 0; }\n"
    "pre { background: #f5f5f5; padding: 0.6em; border-radius: 4px; overflow-x: auto; margin: 0.4em 0; white-space: "
    "pre-wrap; }\n"
    "code { font-family: Menlo, monospace; font-size: 0.9em; }\n"
    "pre code { background: none; padding: 0; }\n"
    ":not(pre) > code { background: #f0f0f0; padding: 0.15em 0.3em; border-radius: 3px; }\n"
    "table { border-collapse: collapse; margin: 0.4em 0; }\n"
    "th, td { border: 1px solid #ccc; padding: 0.3em 0.6em; text-align: left; }\n"
    "th { background: #f5f5f5; font-weight: 600; }\n"
    "hr { border: none; border-top: 1px solid #ccc; margin: 0.6em 0; }\n"
    "del { text-decoration: line-through; }\n"
    "a { color: #0366d6; text-decoration: underline; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";

// Begins with its own line feed because finish appends it directly, without emit.
constexpr std::string_view htmlTail = "\n</body>\n</html>";

constexpr std::string_view quoteOpen = "<p style=\"padding-left:1em;color:#555;\">\u258E ";
constexpr std::string_view taskItem = "<li style=\"list-style:none;\">";
// The boxes are character references, so they are joined to an item after its text has been
// escaped; escaping them would show the reference itself.
constexpr std::string_view tickedBox = "&#9745; ";
constexpr std::string_view untickedBox = "&#9744; ";

// The block patterns still run as regular expressions, each compiled once
// and run only where a cheap look at the line shows it could match; the
// heading and list lines are tested by hand (markdown_line_patterns.h).
const Regex& rulePattern() {
  // The back-references demand the same mark three times, after which the three marks may mix: "-
  // - -" and "***" match, "-*-" does not.
  static const Regex pattern(R"(^[\s]*([-*_])\s*\1\s*\1[\s\-\*\_]*$)");
  return pattern;
}
const Regex& separatorPattern() {
  // Needs at least two columns of two or more dashes each: "|---|:--:|" matches, "|---|" does not.
  static const Regex pattern(R"(^\|?[\s:]*-{2,}[\s:]*(\|[\s:]*-{2,}[\s:]*)+\|?$)");
  return pattern;
}

// The inline passes in their order. The text of a code span and the
// address of a link or image are protected: no emphasis pass takes a mark
// from them, so "`a*b*c`" and "(https://example.com/__init__)" stay as
// written.
const std::array<InlineRewrite, 11>& inlinePasses() {
  using Kind = InlineRewrite::Kind;
  // The order matters. Code spans and addresses come first so that they are protected before the
  // emphasis passes run. An image goes before a link, which would otherwise take the "[alt](src)"
  // inside "![alt](src)". Longer marks go before shorter ones, or "**a**" would be taken apart by
  // the single-star pass.
  static const std::array<InlineRewrite, 11> passes = {{
      {Kind::codeSpan, "``", "<code>$1</code>", 1},
      {Kind::codeSpan, "`", "<code>$1</code>", 1},
      {Kind::image, "", "<img alt=\"$1\" src=\"$2\">", 2},
      {Kind::link, "", "<a href=\"$2\">$1</a>", 2},
      {Kind::delimited, "***", "<strong><em>$1</em></strong>"},
      {Kind::delimited, "___", "<strong><em>$1</em></strong>"},
      {Kind::delimited, "**", "<strong>$1</strong>"},
      {Kind::delimited, "__", "<strong>$1</strong>"},
      {Kind::delimited, "*", "<em>$1</em>"},
      {Kind::underscoreItalic, "_", "<em>$1</em>"},
      {Kind::delimited, "~~", "<del>$1</del>"},
  }};
  return passes;
}

// Copies the stretch before each special character in one go, then its entity: "a<b" is written as
// "a", "&lt;", "b". The double quote is escaped because the result also goes into double-quoted
// attributes; a single quote is left alone, so the result does not suit single-quoted ones.
void appendEscapedHTML(std::string& out, std::string_view text) {
  while (true) {
    const std::size_t special = text.find_first_of("&<>\"");
    out += text.substr(0, special);
    if (special == std::string_view::npos) return;
    switch (text[special]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // Only the double quote is left, as the search stops at these four characters alone.
      default:
        out += "&quot;";
        break;
    }
    text.remove_prefix(special + 1);
  }
}

// The block that is open between two lines. A table stays in tableHead until its separator or
// second row arrives. After a heading or a rule the state is none, since both are complete in one
// line.
enum class MarkdownBlock : std::uint8_t {
  none,
  paragraph,
  bulletList,
  numberedList,
  tableHead,
  tableBody,
  code,
  quote,
};

// One conversion: the block state machine and the body being written.
class DocumentWriter {
 public:
  DocumentWriter(bool slack, std::size_t inputSize) : slack_(slack) {
    // HTML runs about half as long again as its Markdown; one reservation
    // saves the copies of growing a large document step by step.
    document_.reserve(htmlHead.size() + inputSize + inputSize / 2 + htmlTail.size() + 64);
    document_ = htmlHead;
  }

  void readLine(std::string_view line);
  std::string finish();

 private:
  // Appends one piece; pieces are separated by line feeds.
  void emit(std::string_view piece) {
    if (!first_) document_ += '\n';
    first_ = false;
    document_ += piece;
  }
  void closeBlock();
  // The spacer of code blocks, quote runs and tables.
  void emitSpacerIfDue() {
    // No break at the top of the document or directly below a heading. A blank line clears
    // afterHeading_, so a table after a heading and a blank line does get one.
    if (hasOutput_ && !afterHeading_) emit("<br>");
  }

  bool readFence(std::string_view line);
  bool readRule(std::string_view line);
  bool readHeading(std::string_view line);
  bool readTableLine(std::string_view line, std::string_view trimmed);
  void writeTableRow(std::span<const std::string_view> cells, bool header);
  void writeTableRowAsText(std::span<const std::string_view> cells);
  bool readQuote(std::string_view line);
  bool readTaskItem(std::string_view line);
  bool readBulletItem(std::string_view line);
  bool readNumberedItem(std::string_view line);
  void readParagraphLine(std::string_view line);
  void openListItem(MarkdownBlock list, std::string_view opening, std::string_view continuation,
                    std::string_view itemHTML);

  bool slack_;
  std::string document_;
  // No line feed goes before the first piece, because htmlHead already ends with one.
  bool first_ = true;
  MarkdownBlock state_ = MarkdownBlock::none;
  // Set by the first block and never cleared, so that later blocks know something stands above
  // them.
  bool hasOutput_ = false;
  bool afterHeading_ = false;
  // What the tables may fill in and set as cells, shared by all the tables
  // of one document.
  TableFillBudget tableFill_;
  // The open table's rows past the cell budget: lines of one paragraph.
  bool tableAsText_ = false;
  // Slack's table being read, aligned as plain text inside one "<pre>".
  std::optional<PlainTextTableWriter> plainTable_;
  // Whether the open Slack table has written a line yet; it decides where line feeds go inside
  // "<pre>".
  bool plainTableStarted_ = false;
  // The open Slack code block's lines, already escaped, held until the block closes and goes out
  // as one piece.
  std::vector<std::string> codeLines_;
  // Buffer reused for building pieces. closeBlock may overwrite it, so a method closes the old
  // block first and fills this afterwards.
  std::string scratch_;
};

// Ends the open block and leaves the state at none; with nothing open it writes nothing. Quote
// lines need no closing tag, as each is written as a whole paragraph.
void DocumentWriter::closeBlock() {
  switch (state_) {
    case MarkdownBlock::none:
    case MarkdownBlock::quote:
      break;
    case MarkdownBlock::paragraph:
      emit("</p>");
      break;
    case MarkdownBlock::bulletList:
      emit("</li></ul>");
      break;
    case MarkdownBlock::numberedList:
      emit("</li></ol>");
      break;
    case MarkdownBlock::tableHead:
    case MarkdownBlock::tableBody:
      if (slack_) {
        // In Slack mode a table state implies that plainTable_ is set; the header row sets both.
        // The writer finishes before the closing tag so that any line it still hands over lands
        // inside "<pre>". The tag is appended without emit, which would add a line feed to the
        // preformatted text.
        plainTable_->finish();
        plainTable_.reset();
        document_ += "</pre>";
      } else if (tableAsText_) {
        // The table's own tags were closed when its rows turned into text, so only the paragraph
        // is open.
        emit("</p>");
        tableAsText_ = false;
      } else {
        // A table of a single row never opened a body.
        emit(state_ == MarkdownBlock::tableHead ? "</thead></table>" : "</tbody></table>");
      }
      break;
    case MarkdownBlock::code:
      if (slack_) {
        scratch_ = "<pre>";
        // Line feeds go between the lines only: "a" and "b" become "<pre>a\nb</pre>", with no
        // empty line at the end.
        for (std::size_t i = 0; i < codeLines_.size(); ++i) {
          if (i > 0) scratch_ += '\n';
          scratch_ += codeLines_[i];
        }
        scratch_ += "</pre>";
        emit(scratch_);
        codeLines_.clear();
      } else {
        emit("</code></pre>");
      }
      break;
  }
  state_ = MarkdownBlock::none;
}

void DocumentWriter::readLine(std::string_view line) {
  // The fence is tested first because it also has to end a code block, whose other lines are taken
  // literally, blank ones and "# x" included.
  if (readFence(line)) return;
  if (state_ == MarkdownBlock::code) {
    if (slack_) {
      codeLines_.push_back(escapeHTML(line));
    } else {
      emit(escapeHTML(line));
    }
    return;
  }
  std::string_view trimmed = trimSpacesAndTabsQuickly(line);
  if (trimmed.empty()) {
    // A blank line ends lists as well, so two items with a blank line between them stand in two
    // lists.
    closeBlock();
    afterHeading_ = false;
    return;
  }
  // The first reader to accept the line wins. Rules go before bullets, so "* * *" is a rule and
  // not a list item; tasks go before bullets, so that "[ ]" becomes a box and not text.
  if (readRule(line) || readHeading(line) || readTableLine(line, trimmed) || readQuote(line) ||
      readTaskItem(line) || readBulletItem(line) || readNumberedItem(line)) {
    return;
  }
  readParagraphLine(line);
}

bool DocumentWriter::readFence(std::string_view line) {
  if (!line.starts_with("```")) return false;
  // Inside a code block any line starting with three backticks closes it, and whatever follows
  // them is dropped.
  if (state_ == MarkdownBlock::code) {
    closeBlock();
    afterHeading_ = false;
    return true;
  }
  closeBlock();
  emitSpacerIfDue();
  if (slack_) {
    codeLines_.clear();
  } else {
    // All the text after the backticks becomes part of the class, escaped because it stands in an
    // attribute. Slack's form drops it.
    std::string_view language = trimSpacesAndTabsQuickly(line.substr(3));
    if (language.empty()) {
      emit("<pre><code>");
    } else {
      scratch_ = "<pre><code class=\"language-";
      scratch_ += escapeHTML(language);
      scratch_ += "\">";
      emit(scratch_);
    }
  }
  hasOutput_ = true;
  afterHeading_ = false;
  state_ = MarkdownBlock::code;
  return true;
}

bool DocumentWriter::readRule(std::string_view line) {
  // The cheap test lets "--" through; the pattern then rejects it for having fewer than three
  // marks.
  if (!hasOnlyMarksAndWhiteSpace(line, "-*_") || !rulePattern().hasMatch(line)) return false;
  closeBlock();
  emit("<hr>");
  hasOutput_ = true;
  afterHeading_ = false;
  return true;
}

bool DocumentWriter::readHeading(std::string_view line) {
  if (!matchHeadingLine(line)) return false;
  closeBlock();
  // Unlike emitSpacerIfDue, this puts a break between two headings in a row too.
  if (hasOutput_) emit("<br>");
  // The index of the first character that is not "#" equals the number of marks: "## Title" gives
  // 2 and so "h2". This needs matchHeadingLine to have ensured that such a character exists and
  // that the level is a single digit.
  std::size_t level = line.find_first_not_of('#');
  std::string text = convertInlineMarkdownToHTML(trimSpacesAndTabsQuickly(line.substr(level)));
  char digit = static_cast<char>('0' + level);
  if (slack_) {
    scratch_ = "<p><strong>";
    scratch_ += text;
    scratch_ += "</strong></p>";
  } else {
    scratch_ = "<h";
    scratch_ += digit;
    scratch_ += '>';
    scratch_ += text;
    scratch_ += "</h";
    scratch_ += digit;
    scratch_ += '>';
  }
  emit(scratch_);
  hasOutput_ = true;
  afterHeading_ = true;
  return true;
}

bool DocumentWriter::readTableLine(std::string_view line, std::string_view trimmed) {
  // A row has to begin with a bar, apart from leading blanks; "a | b" is left to the other
  // readers.
  if (line.find('|') == std::string_view::npos || !(line.starts_with('|') || trimmed.starts_with('|'))) {
    return false;
  }
  if (trimmed.find("--") != std::string_view::npos && hasOnlyMarksAndWhiteSpace(trimmed, "|-:") &&
      separatorPattern().hasMatch(trimmed)) {
    // The separator itself is never shown. After the head it opens the body; anywhere else it is
    // consumed without output and the open block stays open.
    if (state_ == MarkdownBlock::tableHead) {
      if (!slack_ && !tableAsText_) emit("</thead><tbody>");
      state_ = MarkdownBlock::tableBody;
    }
    return true;
  }
  const std::vector<std::string_view> cells = splitTableRow(trimmed);
  // Worked out before closeBlock, which resets the state it depends on.
  const bool header = state_ != MarkdownBlock::tableHead && state_ != MarkdownBlock::tableBody;
  if (header) {
    closeBlock();
    emitSpacerIfDue();
  }
  if (slack_) {
    if (header) {
      // The table is one piece, written a line at a time as its rows are
      // placed.
      emit("<pre>");
      plainTableStarted_ = false;
      // Lines go straight into the document instead of through emit, so the first follows "<pre>"
      // without a line feed. Cells are only escaped here; their inline marks stay as typed.
      plainTable_.emplace(tableFill_, [this](std::string_view tableLine) {
        if (plainTableStarted_) document_ += '\n';
        plainTableStarted_ = true;
        appendEscapedHTML(document_, tableLine);
      });
    }
    plainTable_->addRow(cells);
  } else {
    if (header) tableFill_.beginTable();
    // The budget is asked row by row, so a table can begin as cells and go on as text.
    if (tableFill_.placeRow(cells.size()) == TableRowPlacement::text) {
      writeTableRowAsText(cells);
    } else {
      writeTableRow(cells, header);
    }
  }
  // The state changes only after the row is written, because the row writers use the old state to
  // tell which tags are open.
  if (header) {
    hasOutput_ = true;
    state_ = MarkdownBlock::tableHead;
  }
  afterHeading_ = false;
  return true;
}

void DocumentWriter::writeTableRow(std::span<const std::string_view> cells, bool header) {
  if (header) {
    emit("<table><thead>");
  } else if (state_ == MarkdownBlock::tableHead) {
    // A table without a separator row gets its body all the same.
    emit("</thead><tbody>");
    state_ = MarkdownBlock::tableBody;
  }
  const std::string_view open = header ? "<th>" : "<td>";
  const std::string_view close = header ? "</th>" : "</td>";
  scratch_ = "<tr>";
  // Rows are not evened out: one with fewer cells than the head simply gets fewer "<td>" elements.
  for (std::string_view cell : cells) {
    scratch_ += open;
    scratch_ += convertInlineMarkdownToHTML(cell);
    scratch_ += close;
  }
  scratch_ += "</tr>";
  emit(scratch_);
}

// The first row past the cell budget closes the table and opens the
// paragraph its rows and those after it stand in, a line each.
void DocumentWriter::writeTableRowAsText(std::span<const std::string_view> cells) {
  if (tableAsText_) {
    scratch_ = "<br>";
  } else {
    // If the very first row is already past the budget, the state is still none and no table tag
    // needs closing.
    if (state_ == MarkdownBlock::tableHead) emit("</thead></table>");
    if (state_ == MarkdownBlock::tableBody) emit("</tbody></table>");
    scratch_ = "<p>";
    tableAsText_ = true;
  }
  appendTableRowAsText(scratch_, cells.size(),
                       [&cells](std::string& out, std::size_t j) { out += convertInlineMarkdownToHTML(cells[j]); });
  emit(scratch_);
}

bool DocumentWriter::readQuote(std::string_view line) {
  // The mark needs a space after it or must stand alone; ">text" is not a quote.
  if (!(line.starts_with("> ") || line == ">")) return false;
  std::string_view content = line.size() >= 2 ? line.substr(2) : std::string_view();
  if (state_ != MarkdownBlock::quote) {
    closeBlock();
    emitSpacerIfDue();
    hasOutput_ = true;
  }
  // A bare ">" writes no paragraph but keeps the run going, so the next quote line gets no new
  // spacer.
  if (!content.empty()) {
    scratch_ = quoteOpen;
    scratch_ += convertInlineMarkdownToHTML(content);
    scratch_ += "</p>";
    emit(scratch_);
  }
  afterHeading_ = false;
  state_ = MarkdownBlock::quote;
  return true;
}

void DocumentWriter::openListItem(MarkdownBlock list, std::string_view opening, std::string_view continuation,
                                  std::string_view itemHTML) {
  // An item is left open until the next one or the end of the list: "- a" and "- b" give
  // "<ul><li>a", "</li><li>b" and, from closeBlock, "</li></ul>".
  if (state_ == list) {
    scratch_ = continuation;
  } else {
    closeBlock();
    scratch_ = opening;
    hasOutput_ = true;
  }
  scratch_ += itemHTML;
  emit(scratch_);
  afterHeading_ = false;
  state_ = list;
}

bool DocumentWriter::readTaskItem(std::string_view line) {
  auto task = matchTaskLine(line);
  if (!task) return false;
  bool ticked = line.find("[x]") != std::string_view::npos || line.find("[X]") != std::string_view::npos;
  std::string_view text = line.substr(task->afterWhiteSpace);
  std::string item(ticked ? tickedBox : untickedBox);
  item += convertInlineMarkdownToHTML(text);
  // Tasks share the bullet list's state, so tasks and plain bullets in a row stand in one "<ul>".
  openListItem(MarkdownBlock::bulletList, "<ul>" + std::string(taskItem), "</li>" + std::string(taskItem), item);
  return true;
}

bool DocumentWriter::readBulletItem(std::string_view line) {
  if (!matchBulletLine(line)) return false;
  // The blank after the mark stops the search, so "- *x*" gives "*x*" with its emphasis intact.
  std::string_view text = trimSpacesAndTabsQuickly(line.substr(line.find_first_not_of("-*+")));
  openListItem(MarkdownBlock::bulletList, "<ul><li>", "</li><li>", convertInlineMarkdownToHTML(text));
  return true;
}

bool DocumentWriter::readNumberedItem(std::string_view line) {
  if (!matchNumberedLine(line)) return false;
  // Cuts at the first dot only: "12. v1.5" gives "v1.5". The typed number is dropped, and the
  // "<ol>" counts from 1.
  std::string_view text = trimSpacesAndTabsQuickly(line.substr(line.find('.') + 1));
  openListItem(MarkdownBlock::numberedList, "<ol><li>", "</li><li>", convertInlineMarkdownToHTML(text));
  return true;
}

void DocumentWriter::readParagraphLine(std::string_view line) {
  std::string content;
  // Two spaces at the end ask for a line break: "one  " becomes "one<br>". Without them the next
  // line joins the paragraph after a mere line feed, which HTML shows as a space.
  if (line.ends_with("  ")) {
    content = convertInlineMarkdownToHTML(line.substr(0, line.size() - 2));
    content += "<br>";
  } else {
    content = convertInlineMarkdownToHTML(line);
  }
  if (state_ == MarkdownBlock::paragraph) {
    emit(content);
  } else {
    closeBlock();
    scratch_ = "<p>";
    scratch_ += content;
    emit(scratch_);
    hasOutput_ = true;
  }
  afterHeading_ = false;
  state_ = MarkdownBlock::paragraph;
}

std::string DocumentWriter::finish() {
  // A code block whose closing fence never came is ended here as well; in Slack mode its collected
  // lines are written only now.
  closeBlock();
  document_ += htmlTail;
  return std::move(document_);
}

}  // namespace

std::string convertMarkdownToHTML(std::string_view markdown, bool slack) {
  DocumentWriter writer(slack, markdown.size());
  std::size_t start = 0;
  while (true) {
    std::size_t end = markdown.find('\n', start);
    // The piece after the last line feed is read even when empty: "a\n" gives "a" and "", and the
    // empty line just closes the paragraph. Empty input yields a document with an empty body.
    if (end == std::string_view::npos) {
      writer.readLine(markdown.substr(start));
      break;
    }
    writer.readLine(markdown.substr(start, end - start));
    start = end + 1;
  }
  return writer.finish();
}

// Text is escaped before the passes run, so the tags they insert survive while tags in the input
// show as text. A new pass whose mark begins with another character needs that character in the
// test below, or spans without the listed ones will skip it.
std::string convertInlineMarkdownToHTML(std::string_view span) {
  // Without a character to escape or one that any pass's mark begins with,
  // the span reads as written: most cells of a large table.
  if (span.find_first_of("&<>\"`![*_~") == std::string_view::npos) return std::string(span);
  InlineText html{escapeHTML(span), {}};
  for (const auto& pass : inlinePasses()) pass.apply(html);
  return std::move(html.text);
}

std::string escapeHTML(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size() + text.size() / 8);
  appendEscapedHTML(escaped, text);
  return escaped;
}

// The cells are views into `line`, so its text must outlive them. One outer bar is removed at each
// end, and an empty cell is kept: "|a||b|" gives "a", "" and "b". There is at least one cell, even
// for a lone "|".
std::vector<std::string_view> splitTableRow(std::string_view line) {
  std::string_view rest = trimSpacesAndTabsQuickly(line);
  if (rest.starts_with('|')) rest.remove_prefix(1);
  if (rest.ends_with('|')) rest.remove_suffix(1);
  std::vector<std::string_view> cells;
  while (true) {
    // The last permitted column takes the rest of the line, bars included: with a limit of 3,
    // "a|b|c|d" would give "a", "b" and "c|d".
    std::size_t bar = cells.size() + 1 < maxTableColumns ? rest.find('|') : std::string_view::npos;
    cells.push_back(trimSpacesAndTabsQuickly(rest.substr(0, bar)));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return cells;
}

}  // namespace wf::MarkdownConverter
