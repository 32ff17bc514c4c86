#pragma once
// The look the settings sections share: an introduction in the secondary
// colour at callout size, hints in caption size, a problem shown in place
// as an orange label with a warning symbol, headlines, and the monospaced
// fonts of key badges and snippets. Colours come from the window's palette
// (the secondary colour is its placeholder text), so a section follows the
// window's light or dark palette.
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace wf::settings_style {

// Point sizes of the text styles the sections use.
inline constexpr qreal bodyPoints = 13;
inline constexpr qreal calloutPoints = 12;
inline constexpr qreal captionPoints = 10;

QFont bodyFont();
QFont calloutFont();
QFont captionFont();
QFont headlineFont();
// The body size in medium weight (a list row's name).
QFont mediumFont();
QFont monospacedFont(qreal points);

// The orange of problems, failed results and the combination recorder.
QColor orange();

// A wrapping label in the secondary colour.
QLabel* secondaryText(const QString& text, const QFont& font, QWidget* parent);
// A label in the window's text colour.
QLabel* plainText(const QString& text, const QFont& font, QWidget* parent);
// The orange "exclamationmark.triangle.fill" label with `text`.
QWidget* problemLabel(const QString& text, QWidget* parent);
// A label showing one symbol in `colour` (the secondary colour when invalid).
QLabel* symbolLabel(std::string_view symbol, qreal points, QWidget* parent, QColor colour = {});

QString qText(std::string_view text);

}  // namespace wf::settings_style
