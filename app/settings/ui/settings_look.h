#pragma once
// The look every settings section shares: the introductory sentence, hints
// in caption size, a problem shown in place (orange, with the warning
// symbol), switches with a subtitle, labelled rows and the grouped form's
// sections. Secondary texts take the palette's placeholder colour, so they
// follow the window's light or dark palette.
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <string_view>

namespace wf::settings_look {

// The warning and success colours of problem and status rows.
QColor warningColour();
QColor successColour();
// Secondary symbols drawn once, readable on light and dark alike.
QColor secondarySymbolColour();

QString text(std::string_view utf8);

// Callout size, secondary colour, wrapping.
QLabel* introLabel(const QString& text);
// Caption size, secondary colour, wrapping.
QLabel* captionLabel(const QString& text);
// A text in the secondary colour at the body size.
QLabel* secondaryLabel(const QString& text);
// A system symbol drawn `points` high.
QLabel* symbolLabel(std::string_view name, const QColor& colour, qreal points = 14);
// The warning symbol and the text in orange at callout size.
QWidget* problemLabel(const QString& text);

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

}  // namespace wf::settings_look
