#include "app/keys/rtf_writer.h"

#include <algorithm>
#include <span>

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

void appendInt(std::string& out, int value) { out += std::to_string(value); }

void appendControl(std::string& out, std::string_view word, int value) {
  out += word;
  appendInt(out, value);
}

}  // namespace

RtfWriter::RtfWriter(std::size_t expectedSize) {
  out_.reserve(documentHead.size() + expectedSize);
  out_ = documentHead;
}

void RtfWriter::appendEscaped(std::string& out, std::string_view utf8, bool inAddress) {
  for (char32_t c : codePoints(utf8)) {
    switch (c) {
      case U'\\':
        out += "\\\\";
        continue;
      case U'{':
        out += "\\{";
        continue;
      case U'}':
        out += "\\}";
        continue;
      case U'\t':
        if (!inAddress) out += "\\tab ";
        continue;
      case U'"':
        out += inAddress ? "%22" : "\"";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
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
}

void RtfWriter::beginParagraph(const RtfParagraphFormat& format) {
  if (inCell_) {
    // A cell holds one paragraph; further blocks in it go on new lines.
    closeRun();
    if (!cell_.empty()) cell_ += "\\line ";
    return;
  }
  endTable();
  endParagraph();
  out_ += "\\pard\\plain";
  if (format.leftIndent != 0) appendControl(out_, "\\li", format.leftIndent);
  if (format.firstLineIndent != 0) appendControl(out_, "\\fi", format.firstLineIndent);
  if (format.spaceBefore != 0) appendControl(out_, "\\sb", format.spaceBefore);
  if (format.spaceAfter != 0) appendControl(out_, "\\sa", format.spaceAfter);
  if (format.tabStop != 0) appendControl(out_, "\\tx", format.tabStop);
  if (format.bottomRule) out_ += "\\brdrb\\brdrs\\brdrw10\\brsp20";
  out_ += "\\f0\\fs28 ";
  inParagraph_ = true;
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
  rows_.clear();
}

void RtfWriter::beginRow() {
  if (!inTable_) beginTable();
  endRow();
  rows_.emplace_back();
  inRow_ = true;
}

void RtfWriter::beginCell() {
  if (!inRow_) beginRow();
  endCell();
  closeRun();
  inCell_ = true;
  cell_.clear();
}

void RtfWriter::endCell() {
  if (!inCell_) return;
  endHyperlink();
  closeRun();
  rows_.back().push_back(std::move(cell_));
  cell_.clear();
  inCell_ = false;
}

void RtfWriter::endRow() {
  if (!inRow_) return;
  endCell();
  inRow_ = false;
}

void RtfWriter::endTable() {
  if (!inTable_) return;
  endRow();
  inTable_ = false;
  // The first rows are squared as far as the document's fill budget goes;
  // the rest keep just their own cells. RTF declares the cells of each row
  // apart, so a row of its own length is still a row of the table.
  std::size_t widest = 0;
  for (const auto& row : rows_) widest = std::max(widest, row.size());
  const std::vector<std::size_t> cellWidths(widest, 1);
  tableFill_.beginTable();
  std::size_t squaredRows = 0;
  std::size_t columns = 0;
  for (; squaredRows < rows_.size(); ++squaredRows) {
    const auto& row = rows_[squaredRows];
    if (row.empty()) continue;
    if (!tableFill_.admitRow(std::span(cellWidths).first(row.size()))) break;
    columns = std::max(columns, row.size());
  }
  if (columns == 0) return;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto& row = rows_[i];
    if (row.empty()) continue;
    const std::size_t cells = i < squaredRows ? columns : row.size();
    // A row longer than the squared ones shares the page out among its own cells.
    const std::size_t shares = std::min<std::size_t>(std::max(columns, cells), tableWidth);
    int width = std::max(tableWidth / static_cast<int>(shares), 1);
    out_ += "\\trowd\\trgaph108\\trleft0";
    for (std::size_t j = 0; j < cells; ++j) {
      out_ += cellBorders;
      appendControl(out_, "\\cellx", width * static_cast<int>(j + 1));
    }
    out_ += '\n';
    for (std::size_t j = 0; j < cells; ++j) {
      out_ += "\\pard\\intbl\\plain\\f0\\fs28 ";
      if (j < row.size()) out_ += row[j];
      out_ += "\\cell\n";
    }
    out_ += "\\row\n";
  }
  rows_.clear();
}

std::string RtfWriter::finish() {
  endTable();
  endParagraph();
  closeRun();
  out_ += '}';
  return std::move(out_);
}

}  // namespace wf
