#include "app/keys/rtf_writer.h"

#include <algorithm>

#include "platform/base/text.h"

namespace wf {

namespace {

// Helvetica and Menlo as the word processor finds them (fswiss and fmodern
// let it substitute sensibly); the link blue and the quote grey of the
// HTML document.
constexpr std::string_view documentHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}{\\f1\\fmodern\\fcharset0 Menlo;}}\n"
    "{\\colortbl;\\red3\\green102\\blue214;\\red85\\green85\\blue85;}\n";

constexpr std::string_view cellBorders =
    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";

// The page width a table spreads over, in twips (6.25 inches).
constexpr int tableWidth = 9000;

// The most text decoded into code points at once.
constexpr std::size_t decodedPiece = 4096;

void appendInt(std::string& out, int value) { out += std::to_string(value); }

void appendControl(std::string& out, std::string_view word, int value) {
  out += word;
  appendInt(out, value);
}

// One scalar of text: a backslash, "{" and "}" escaped, a tab as a tab
// (dropped in an address, where a double quote is "%22"), other control
// characters dropped, and everything outside ASCII as UTF-16 units.
void appendEscapedScalar(std::string& out, char32_t c, bool inAddress) {
  switch (c) {
    case U'\\':
      out += "\\\\";
      return;
    case U'{':
      out += "\\{";
      return;
    case U'}':
      out += "\\}";
      return;
    case U'\t':
      if (!inAddress) out += "\\tab ";
      return;
    case U'"':
      out += inAddress ? "%22" : "\"";
      return;
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F) return;
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  // UTF-16 units as signed 16-bit numbers, each followed by its one-byte
  // stand-in (\uc1).
  auto unit = [&out](unsigned value) {
    out += "\\u";
    appendInt(out, value > 32767 ? static_cast<int>(value) - 65536 : static_cast<int>(value));
    out += '?';
  };
  if (c >= 0x10000) {
    char32_t v = c - 0x10000;
    unit(0xD800 + static_cast<unsigned>(v >> 10));
    unit(0xDC00 + static_cast<unsigned>(v & 0x3FF));
  } else {
    unit(static_cast<unsigned>(c));
  }
}

}  // namespace

RtfWriter::RtfWriter(std::size_t expectedSize) {
  out_.reserve(documentHead.size() + expectedSize);
  out_ = documentHead;
}

// Decoded a piece at a time, so that a text of megabytes is never held
// again as four bytes a code point.
void RtfWriter::appendEscaped(std::string& out, std::string_view utf8, bool inAddress) {
  while (!utf8.empty()) {
    // A sequence is its lead byte and at most three continuation bytes: a
    // piece ends before a byte that is not one, or after three of them, and
    // so splits no sequence nor an ill-formed one's maximal part.
    std::size_t end = std::min(utf8.size(), decodedPiece);
    auto continues = [&utf8](std::size_t at) { return (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80; };
    for (int k = 0; k < 3 && end < utf8.size() && continues(end); ++k) ++end;
    for (char32_t c : codePoints(utf8.substr(0, end))) appendEscapedScalar(out, c, inAddress);
    utf8.remove_prefix(end);
  }
}

void RtfWriter::beginParagraph(const RtfParagraphFormat& format) {
  if (inCell_) {
    // A cell holds one paragraph; further blocks in it go on new lines.
    closeRun();
    if (tableText_.size() > (cellEnds_.empty() ? 0 : cellEnds_.back())) tableText_ += "\\line ";
    return;
  }
  endTable();
  endParagraph();
  openParagraph(format);
  inParagraph_ = true;
}

void RtfWriter::openParagraph(const RtfParagraphFormat& format) {
  out_ += "\\pard\\plain";
  if (format.leftIndent != 0) appendControl(out_, "\\li", format.leftIndent);
  if (format.firstLineIndent != 0) appendControl(out_, "\\fi", format.firstLineIndent);
  if (format.spaceBefore != 0) appendControl(out_, "\\sb", format.spaceBefore);
  if (format.spaceAfter != 0) appendControl(out_, "\\sa", format.spaceAfter);
  if (format.tabStop != 0) appendControl(out_, "\\tx", format.tabStop);
  if (format.bottomRule) out_ += "\\brdrb\\brdrs\\brdrw10\\brsp20";
  out_ += "\\f0\\fs28 ";
}

void RtfWriter::endParagraph() {
  if (inCell_) {
    closeRun();
    return;
  }
  if (!inParagraph_) return;
  endHyperlink();
  closeRun();
  out_ += "\\par\n";
  inParagraph_ = false;
}

void RtfWriter::ensureContainer() {
  if (inCell_ || inParagraph_) return;
  if (inTable_) {
    beginCell();
  } else {
    beginParagraph({});
  }
}

void RtfWriter::closeRun() {
  if (!runOpen_) return;
  target() += '}';
  runOpen_ = false;
}

void RtfWriter::text(std::string_view utf8, const RtfCharacterFormat& format) {
  if (utf8.empty()) return;
  ensureContainer();
  std::string& out = target();
  // Plain text needs no group: paragraphs and cells start out plain (the
  // default font at the default size).
  if (format == RtfCharacterFormat{}) {
    closeRun();
  } else if (!runOpen_ || !(runFormat_ == format)) {
    // Only what differs from the plain text around it.
    closeRun();
    out += '{';
    if (format.monospace) out += "\\f1";
    if (format.halfPoints != RtfCharacterFormat{}.halfPoints) appendControl(out, "\\fs", format.halfPoints);
    if (format.bold) out += "\\b";
    if (format.italic) out += "\\i";
    if (format.strike) out += "\\strike";
    if (format.underline) out += "\\ul";
    if (format.colour == RtfCharacterFormat::Colour::link) out += "\\cf1";
    if (format.colour == RtfCharacterFormat::Colour::quote) out += "\\cf2";
    out += ' ';
    runOpen_ = true;
    runFormat_ = format;
  }
  appendEscaped(out, utf8, false);
}

void RtfWriter::lineBreak() {
  ensureContainer();
  target() += "\\line ";
}

void RtfWriter::beginHyperlink(std::string_view address) {
  ensureContainer();
  endHyperlink();
  closeRun();
  std::string& out = target();
  out += "{\\field{\\*\\fldinst{HYPERLINK \"";
  appendEscaped(out, address, true);
  out += "\"}}{\\fldrslt ";
  inHyperlink_ = true;
}

void RtfWriter::endHyperlink() {
  if (!inHyperlink_) return;
  closeRun();
  target() += "}}";
  inHyperlink_ = false;
}

void RtfWriter::beginTable() {
  if (inTable_) return;
  endParagraph();
  inTable_ = true;
  tableFill_.beginTable();
  columns_ = 0;
}

void RtfWriter::beginRow() {
  if (!inTable_) beginTable();
  endRow();
  rowFirstCell_ = cellEnds_.size();
  inRow_ = true;
}

void RtfWriter::beginCell() {
  if (!inRow_) beginRow();
  endCell();
  closeRun();
  inCell_ = true;
  if (cellEnds_.size() - rowFirstCell_ == maxTableColumns) {
    // Past the last column the row's last cell goes on.
    cellEnds_.pop_back();
    tableText_ += tableTextCellSeparator;
  }
}

void RtfWriter::endCell() {
  if (!inCell_) return;
  endHyperlink();
  closeRun();
  cellEnds_.push_back(tableText_.size());
  inCell_ = false;
}

void RtfWriter::endRow() {
  if (!inRow_) return;
  endCell();
  inRow_ = false;
  placeRow();
}

void RtfWriter::placeRow() {
  const std::size_t cells = cellEnds_.size() - rowFirstCell_;
  if (cells == 0) return;
  const TableRowPlacement placement = tableFill_.placeRow(cells);
  if (placement == TableRowPlacement::squared) {
    heldRowEnds_.push_back(cellEnds_.size());
    columns_ = std::max(columns_, cells);
    return;
  }
  // The squared rows are all there are: they go out, then this row, and
  // every later row of the table as it ends.
  writeHeldRows();
  if (placement == TableRowPlacement::ownCells) {
    writeRow(rowFirstCell_, cells, cells);
  } else {
    writeRowAsText(rowFirstCell_, cells);
  }
  tableText_.clear();
  cellEnds_.clear();
}

void RtfWriter::writeHeldRows() {
  std::size_t first = 0;
  for (std::size_t end : heldRowEnds_) {
    writeRow(first, end - first, columns_);
    first = end;
  }
  heldRowEnds_.clear();
}

std::string_view RtfWriter::cellText(std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : cellEnds_[index - 1];
  return std::string_view(tableText_).substr(start, cellEnds_[index] - start);
}

// RTF declares the cells of each row apart, so a row of its own length is
// still a row of the table.
void RtfWriter::writeRow(std::size_t first, std::size_t cells, std::size_t columns) {
  // A row longer than the squared ones shares the page out among its own cells.
  const std::size_t shares = std::min<std::size_t>(std::max(columns_, columns), tableWidth);
  int width = std::max(tableWidth / static_cast<int>(shares), 1);
  out_ += "\\trowd\\trgaph108\\trleft0";
  for (std::size_t j = 0; j < columns; ++j) {
    out_ += cellBorders;
    appendControl(out_, "\\cellx", width * static_cast<int>(j + 1));
  }
  out_ += '\n';
  for (std::size_t j = 0; j < columns; ++j) {
    out_ += "\\pard\\intbl\\plain\\f0\\fs28 ";
    if (j < cells) out_ += cellText(first + j);
    out_ += "\\cell\n";
  }
  out_ += "\\row\n";
}

void RtfWriter::writeRowAsText(std::size_t first, std::size_t cells) {
  if (inTextRows_) {
    out_ += "\\line ";
  } else {
    openParagraph({});
    inTextRows_ = true;
  }
  appendTableRowAsText(out_, cells, [this, first](std::string& out, std::size_t j) { out += cellText(first + j); });
}

void RtfWriter::endTable() {
  if (!inTable_) return;
  endRow();
  inTable_ = false;
  writeHeldRows();
  if (inTextRows_) {
    out_ += "\\par\n";
    inTextRows_ = false;
  }
  tableText_ = std::string();
  cellEnds_ = std::vector<std::size_t>();
}

std::string RtfWriter::finish() {
  endTable();
  endParagraph();
  closeRun();
  out_ += '}';
  return std::move(out_);
}

}  // namespace wf
