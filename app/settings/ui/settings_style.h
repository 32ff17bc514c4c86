#pragma once
// The look the settings sections share: the text styles (an introduction in
// the secondary colour at callout size, hints in caption size, headlines,
// the monospaced fonts of key badges and snippets), a problem shown in place
// as an orange label with the warning symbol, switches with a subtitle,
// labelled rows and the grouped form's sections. Colours come from the
// window's palette (the secondary colour is its placeholder text), so a
// section follows the window's light or dark palette.
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <string_view>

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

// The orange of warnings (the accessibility status, problems shown in
// place), failed results and the combination recorder.
QColor orange();
// The green of the accessibility status when access is granted.
QColor successColour();
// Secondary symbols drawn once, readable on light and dark alike.
QColor secondarySymbolColour();

QString qText(std::string_view text);

// A wrapping plain-text label in the secondary colour.
QLabel* secondaryText(const QString& text, const QFont& font, QWidget* parent = nullptr);
// A wrapping plain-text label in the window's text colour.
QLabel* plainText(const QString& text, const QFont& font, QWidget* parent = nullptr);
// How much room a symbol label takes: a box a point larger on every side
// with the symbol centred (so symbols of a column line up), or just the
// symbol's own size.
enum class SymbolFrame { padded, exact };
// A system symbol drawn `points` high in `colour` (the secondary colour of
// `parent` when invalid).
QLabel* symbolLabel(std::string_view name, qreal points, QColor colour = {}, QWidget* parent = nullptr,
                    SymbolFrame frame = SymbolFrame::padded);

// The orange warning symbol and `text` in orange, in `font` (the size of the
// lines it stands among).
QWidget* problemLabel(const QString& text, QWidget* parent = nullptr, const QFont& font = bodyFont());

// One section of a grouped form: an optional header above a rounded box
// holding the rows, each row separated by a hairline.
class FormGroup final : public QWidget {
 public:
  explicit FormGroup(const QString& header = {}, QWidget* parent = nullptr);
  // Adds a row (the group owns it).
  void addRow(QWidget* row);
  // A row with the label at the leading edge and `content` at the trailing
  // edge.
  QWidget* addLabelledRow(const QString& label, QWidget* content);

 private:
  QFrame* box_;
  int rows_ = 0;
};

// A switch at the trailing edge of a row whose title (with an optional
// subtitle in caption size below it) stands at the leading edge. The
// switch's accessible name is the title. `subtitleLabel`, when given,
// receives the subtitle's label, for a view that rewrites it.
QWidget* switchRow(const QString& title, const QString& subtitle, QCheckBox*& toggle,
                   QLabel** subtitleLabel = nullptr);

// The form: a scrolling column of groups, 20 points apart.
class FormPage final : public QWidget {
 public:
  explicit FormPage(QWidget* parent = nullptr);
  // A form filling the whole of `section`.
  static FormPage* fill(QWidget& section);
  FormGroup* addGroup(const QString& header = {});

 private:
  QWidget* column_;
};

}  // namespace wf::settings_style
