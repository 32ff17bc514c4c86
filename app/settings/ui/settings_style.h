#pragma once
// The look the settings sections share: the text styles (an introduction in
// the secondary colour at callout size, hints in caption size, headlines,
// the monospaced fonts of key badges and snippets), a problem shown in place
// as an orange label with the warning symbol, switches with a subtitle,
// labelled rows and the grouped form's sections. Colours come from the
// palette a widget is drawn with (the secondary colour is its placeholder
// text) and are read again whenever that palette changes, so a section
// follows the window's light or dark palette from the moment it joins the
// window, and every later change of scheme or caret colour.
#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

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

// The colours symbols and coloured texts are drawn in, each read from the
// palette they are drawn with.
enum class Tint {
  secondary,  // captions, hints, the symbols beside them (placeholder text)
  primary,    // the text of buttons and labels
  warning,    // orange: warnings, problems shown in place, failed results
  success,    // green: the accessibility status when access is granted
};
QColor tintColour(Tint tint, const QPalette& palette);

// Runs `apply` now and again whenever `widget`'s palette changes (when the
// widget joins its window, and when the window's scheme or the caret
// colours change) or the widget moves to another screen: whatever `apply`
// takes from the palette never keeps the colours of the moment the widget
// was made.
void followPalette(QWidget& widget, std::function<void()> apply);

// A system symbol as a label's picture or a button's icon, `points` high,
// in `tint`, drawn again as followPalette says.
void showSymbol(QLabel& label, std::string_view name, qreal points, Tint tint);
void showSymbol(QAbstractButton& button, std::string_view name, qreal points, Tint tint);
// A label's text in `tint`, following the palette likewise.
void setTextTint(QLabel& label, Tint tint);

QString qText(std::string_view text);

// A wrapping plain-text label in the secondary colour.
QLabel* secondaryText(const QString& text, const QFont& font, QWidget* parent = nullptr);
// A wrapping plain-text label in the window's text colour.
QLabel* plainText(const QString& text, const QFont& font, QWidget* parent = nullptr);
// How much room a symbol label takes: a box a point larger on every side
// with the symbol centred (so symbols of a column line up), or just the
// symbol's own size.
enum class SymbolFrame { padded, exact };
// A system symbol `points` high in `tint` (see showSymbol).
QLabel* symbolLabel(std::string_view name, qreal points, Tint tint = Tint::secondary, QWidget* parent = nullptr,
                    SymbolFrame frame = SymbolFrame::padded);

// The orange warning symbol and `text` in orange, in `font` (the size of the
// lines it stands among); the symbol is centred on the text's first line.
QWidget* problemLabel(const QString& text, QWidget* parent = nullptr, const QFont& font = bodyFont());

// A check box whose title is drawn in the secondary colour.
class SecondaryCheckBox final : public QCheckBox {
 public:
  explicit SecondaryCheckBox(const QString& title, QWidget* parent = nullptr) : QCheckBox(title, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One section of a grouped form: an optional header above a rounded box
// holding the rows, a hairline between each two shown rows (a hidden row
// takes its hairline with it).
class FormGroup final : public QWidget {
 public:
  explicit FormGroup(const QString& header = {}, QWidget* parent = nullptr);
  // Adds a row (the group owns it).
  void addRow(QWidget* row);
  // The hairlines drawn now between shown rows.
  int shownHairlines() const;
  // A row with the label at the leading edge and `content` at the trailing
  // edge.
  QWidget* addLabelledRow(const QString& label, QWidget* content);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Shows the hairline above each shown row that follows another shown row.
  void placeHairlines();

  QFrame* box_;
  std::vector<std::pair<QWidget*, QWidget*>> rows_;  // each row with the hairline above it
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
