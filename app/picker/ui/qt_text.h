#pragma once
// Small conversions the views share: our UTF-8 texts as Qt strings, fonts at
// the point sizes the views name (points are pixels at scale 1), and
// colours for style sheets.
#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

namespace wf {

inline QString qtString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QFont pixelFont(QFont font, int pixels, QFont::Weight weight = QFont::Normal) {
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

inline QString cssColour(const QColor& colour) { return colour.name(QColor::HexArgb); }

}  // namespace wf
