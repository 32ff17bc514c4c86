#pragma once
// Small conversions the views share: our UTF-8 texts as Qt strings, texts
// for widgets that read mnemonics, fonts at the point sizes the views name
// (points are pixels at scale 1), and colours for style sheets.
#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

namespace wf {

inline QString qtString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text shown as it is by a widget that reads "&" as the mark of a
// mnemonic (check boxes, buttons, actions, menus, group boxes, labels with
// a buddy): every "&" doubled, so a calendar named "Birthdays &
// Anniversaries" keeps its ampersand and makes no keyboard shortcut. Every
// text a user or another program chose goes through it before such a
// widget shows it.
inline QString mnemonicSafe(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }
inline QString mnemonicSafe(std::string_view text) { return mnemonicSafe(qtString(text)); }

inline QFont pixelFont(QFont font, int pixels, QFont::Weight weight = QFont::Normal) {
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

inline QString cssColour(const QColor& colour) { return colour.name(QColor::HexArgb); }

}  // namespace wf
