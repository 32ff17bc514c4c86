/*
 * Builds a form of two editable patterns and a list of pattern letters, and keeps it in step with
 * AppState. A keystroke goes from the field into the state and then straight to refresh(), which
 * reads the state back and redraws both examples. A change made elsewhere arrives through
 * willChange and reaches refresh() by way of later_. The constructor's own refresh() comes last,
 * once the fields and examples it fills exist.
 */
#include "app/settings/ui/formats_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/caret/ui/theme_colours.h"
#include "app/core/app_state.h"
#include "app/settings/format_reference.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using namespace settings_style;

namespace {

constexpr int labelWidth = 160;
constexpr int exampleWidth = 140;
constexpr int tokenWidth = 50;

// One editable pattern: its label, the field and the example.
QWidget* formatRow(const QString& label, QLineEdit*& field, WrappingLabel*& example) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(label);
  title->setFixedWidth(labelWidth);
  layout->addWidget(title);
  // The field and the example go back to the caller through the two references; the row's layout
  // gives the field all the width that the label and the example leave.
  field = new QLineEdit;
  field->setPlaceholderText(QStringLiteral("Format"));
  field->setFont(systemFont(13, QFont::Normal, true));
  field->setAccessibleName(label);
  title->setBuddy(field);
  layout->addWidget(field, 1);
  // A long example ("Wednesday 16.12.2026 14:05:30") wraps in its frame:
  // its end (the year, the time) is what a person checks.
  example = new WrappingLabel(exampleWidth, Qt::AlignRight, row);
  example->setForegroundRole(QPalette::PlaceholderText);
  example->setFont(systemFont(13, QFont::Normal, true));
  layout->addWidget(example);
  return row;
}

}  // namespace

FormatsTab::FormatsTab(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), later_(*this, [this] { refresh(); }) {
  AppState& state = services_.state;
  FormPage* form = FormPage::fill(*this);

  FormGroup* patterns = form->addGroup();
  patterns->addRow(formatRow(QStringLiteral("Date Format (⇪+D)"), dateField_, dateExample_));
  patterns->addRow(formatRow(QStringLiteral("Time Format (⇪+T)"), timeField_, timeExample_));
  // textEdited reports only what the person types, not setText(), so a value that refresh() writes
  // into the field is not stored a second time. The state is set before refresh(), which reads the
  // pattern from there and not from the field.
  QObject::connect(dateField_, &QLineEdit::textEdited, this, [this, &state](const QString& typed) {
    state.dateFormat.set(typed.toStdString());
    refresh();
  });
  QObject::connect(timeField_, &QLineEdit::textEdited, this, [this, &state](const QString& typed) {
    state.timeFormat.set(typed.toStdString());
    refresh();
  });

  auto* reference = new QWidget;
  auto* hints = new QVBoxLayout(reference);
  hints->setContentsMargins(0, 0, 0, 0);
  hints->setSpacing(6);
  const QFont caption = systemFont(11, QFont::Normal, true);
  for (const FormatHint& hint : formatReference) {
    auto* row = new QHBoxLayout;
    auto* token = new QLabel(qText(hint.token));
    token->setFont(caption);
    token->setFixedWidth(tokenWidth);
    token->setForegroundRole(QPalette::Link);
    // Kept in the order of formatReference, which is the order hintTokens() gives.
    hintTokens_.push_back(token);
    row->addWidget(token);
    QLabel* meaning = secondaryText(QStringLiteral("→ ") + qText(hint.meaning), bodyFont());
    meaning->setFont(caption);
    row->addWidget(meaning, 1);
    hints->addLayout(row);
  }
  form->addGroup(QStringLiteral("Format Reference"))->addRow(reference);

  // The refresh is asked for, not run inside the signal, so it reads the state after the setter
  // has finished. change_ is declared after later_ and is therefore destroyed before it.
  change_ = state.willChange.connect([this] { later_.request(); });
  refresh();
}

void FormatsTab::refresh() {
  AppState& state = services_.state;
  // A field being typed in keeps its cursor: only a change made elsewhere
  // is written into it.
  for (auto [field, value] : {std::pair{dateField_, &*state.dateFormat}, std::pair{timeField_, &*state.timeFormat}})
    if (field->text().toStdString() != *value) field->setText(qText(*value));
  // Read once, so both examples show the same instant: at 09:00 on 10 June 2025, "yyyy-MM-dd"
  // gives 2025-06-10 and "HH:mm" gives 09:00.
  const Date now = services_.clock.now();
  dateExample_->setText(qText(formatPreview(*state.dateFormat, now, services_.timeZone)));
  timeExample_->setText(qText(formatPreview(*state.timeFormat, now, services_.timeZone)));
}

void FormatsTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) later_.request();
}

}  // namespace wf
