#pragma once
// Writes an RTF 1.x document: paragraphs of formatted runs, line breaks,
// hyperlink fields and simple bordered tables. Text is UTF-8 in; everything
// outside ASCII leaves as "\uN?" (UTF-16 units, signed, "?" for readers
// without Unicode), and "\", "{" and "}" are escaped, so any text is safe.
//
// One writer makes one document; calls out of place (text between
// paragraphs, a cell outside a table) are absorbed rather than producing
// broken RTF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/table_fill_budget.h"

namespace wf {

struct RtfCharacterFormat {
  enum class Colour : std::uint8_t { automatic, link, quote };

  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool underline = false;
  bool monospace = false;
  int halfPoints = 28;
  Colour colour = Colour::automatic;
  friend bool operator==(const RtfCharacterFormat&, const RtfCharacterFormat&) = default;
};

// Distances in twips.
struct RtfParagraphFormat {
  int leftIndent = 0;
  int firstLineIndent = 0;
  int spaceBefore = 0;
  int spaceAfter = 0;
  // A tab stop, for the tab after a list marker; 0 for none.
  int tabStop = 0;
  // A thin rule under the paragraph (a horizontal rule is an empty
  // paragraph with one).
  bool bottomRule = false;
};

class RtfWriter {
 public:
  // `expectedSize`: a guess at the document's length, reserved up front so
  // that a large document is not copied each time it outgrows its buffer.
  explicit RtfWriter(std::size_t expectedSize = 0);

  // A paragraph open before is ended first.
  void beginParagraph(const RtfParagraphFormat& format);
  void endParagraph();
  bool inParagraph() const { return inParagraph_; }

  // Text in the open paragraph or table cell; a tab becomes a tab, other
  // control characters are dropped. Without either, a plain paragraph is
  // begun.
  void text(std::string_view utf8, const RtfCharacterFormat& format);
  void lineBreak();

  // The runs written until endHyperlink form the link's visible text.
  void beginHyperlink(std::string_view address);
  void endHyperlink();
  bool inHyperlink() const { return inHyperlink_; }

  // Rows of cells, shaped by the document's TableFillBudget. A row holds
  // at most maxTableColumns cells: later cells go on in its last one, after
  // " | ". Rows shorter than the longest row of the table are padded with
  // empty cells as far as the fill budget goes; the rows past it keep just
  // their own cells; and the rows past the cell budget are lines of one
  // paragraph, "| a | b |". Rows are held, their text once, only until the
  // table's shape is known. Cell text is one paragraph; line breaks are
  // allowed in it.
  void beginTable();
  void beginRow();
  void beginCell();
  void endCell();
  void endRow();
  void endTable();
  bool inTable() const { return inTable_; }
  bool inCell() const { return inCell_; }

  // Ends whatever is open and returns the whole document.
  std::string finish();

 private:
  std::string& target() { return inCell_ ? tableText_ : out_; }
  void openParagraph(const RtfParagraphFormat& format);
  void closeRun();
  // The row just ended goes where the budget places it.
  void placeRow();
  void writeHeldRows();
  // Cells [first, first + cells) of tableText_, as a row of `columns` cells.
  void writeRow(std::size_t first, std::size_t cells, std::size_t columns);
  void writeRowAsText(std::size_t first, std::size_t cells);
  std::string_view cellText(std::size_t index) const;
  void ensureContainer();
  void appendEscaped(std::string& out, std::string_view utf8, bool inAddress);

  std::string out_;
  bool inParagraph_ = false;
  bool inHyperlink_ = false;
  bool inTable_ = false;
  bool inRow_ = false;
  bool inCell_ = false;
  bool runOpen_ = false;
  RtfCharacterFormat runFormat_;
  TableFillBudget tableFill_;
  // The table being written: its cells' text as it comes, and where each
  // cell ends, for the squared rows held until the table's widest row is
  // known and for the row being written.
  std::string tableText_;
  std::vector<std::size_t> cellEnds_;
  std::vector<std::size_t> heldRowEnds_;
  std::size_t rowFirstCell_ = 0;
  std::size_t columns_ = 0;
  bool inTextRows_ = false;
};

}  // namespace wf
