/*
 * Shows a searchable list of items, with a preview of the selected one when the options ask for
 * it. Keyboard focus stays in the search field, whose event filter takes the navigation keys and
 * leaves the rest as typing. Each change of text refills the model and selects anew through
 * selectRow(), which also refreshes the preview. Row numbers therefore refer to the filtered list,
 * not to the full one. Keys and clicks both end in choose(), which hands the item to PickerView.
 */
#include "app/picker/ui/picker_window.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/picker/filter_picker_items.h"
#include "app/picker/picker_selection.h"
#include "app/picker/ui/qt_text.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {

PickerWindow::PickerWindow(PickerView::Options options, QWidget* parent)
    : QWidget(parent), PickerView(std::move(options)), delegate_(this) {
  searchField_.setPlaceholderText(QStringLiteral("Search…"));
  searchField_.setClearButtonEnabled(false);
  searchField_.setFixedHeight(searchFieldHeight);
  QFont searchFont = searchField_.font();
  searchFont.setPixelSize(13);
  searchField_.setFont(searchFont);
  // Lets the picker see Up, Down, Return and Escape before the line edit does.
  searchField_.installEventFilter(this);
  setFocusProxy(&searchField_);

  table_.setModel(&model_);
  table_.setItemDelegate(&delegate_);
  // A click on a row must not take the keyboard away from the search field.
  table_.setFocusPolicy(Qt::NoFocus);
  table_.setFrameShape(QFrame::NoFrame);
  // Lets the view measure one row for all, which holds because the delegate gives each row the
  // same height.
  table_.setUniformItemSizes(true);
  table_.setSelectionMode(QAbstractItemView::SingleSelection);
  table_.setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table_.viewport()->setAutoFillBackground(false);
  table_.setAutoFillBackground(false);
  QObject::connect(&table_, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) choose(static_cast<std::size_t>(index.row()));
  });

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 10, 0, showsPreview() ? 4 : 6);
  root->setSpacing(0);
  auto* searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(10, 0, 10, 0);
  searchRow->addWidget(&searchField_);
  root->addLayout(searchRow);
  root->addSpacing(8);
  root->addWidget(&table_, 1);

  separator_.setFrameShape(QFrame::NoFrame);
  separator_.setFixedHeight(1);
  // The separator has no frame: it is a strip one pixel high, filled with the Window colour that
  // applyColours() sets.
  separator_.setAutoFillBackground(true);
  preview_.setReadOnly(true);
  preview_.setTextInteractionFlags(Qt::NoTextInteraction);
  preview_.setFocusPolicy(Qt::NoFocus);
  preview_.setFrameShape(QFrame::NoFrame);
  preview_.setFixedHeight(previewHeight);
  preview_.document()->setDocumentMargin(6);
  preview_.setLineWrapMode(QTextEdit::WidgetWidth);
  preview_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(11);
  preview_.setFont(mono);
  preview_.viewport()->setAutoFillBackground(false);
  if (showsPreview()) {
    root->addWidget(&separator_);
    auto* previewRow = new QHBoxLayout;
    previewRow->setContentsMargins(4, 0, 4, 0);
    previewRow->addWidget(&preview_);
    root->addLayout(previewRow);
  } else {
    // Neither widget is in the layout here, so both are hidden rather than left unplaced.
    separator_.hide();
    preview_.hide();
  }

  QObject::connect(&searchField_, &QLineEdit::textChanged, this, [this] { filter(); });
  // Run once by hand, since an empty field has sent no textChanged yet. It fills the list and the
  // preview, so it comes after both are set up.
  filter();
  applyColours();
}

std::optional<std::size_t> PickerWindow::selectedRow() const {
  const QModelIndexList selected = table_.selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return std::nullopt;
  return static_cast<std::size_t>(selected.first().row());
}

void PickerWindow::filter() {
  model_.setItems(filterPickerItems(items(), searchField_.text().toStdString()));
  // Resetting the model drops the view's selection, so a row is chosen again from the new count.
  selectRow(PickerSelection::afterFilter(filteredItems().size()));
}

void PickerWindow::selectRow(std::optional<std::size_t> row) {
  if (!row) {
    table_.selectionModel()->clearSelection();
  } else {
    const QModelIndex index = model_.index(static_cast<int>(*row));
    table_.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    // Moves the current index along with the selection; NoUpdate keeps this call from changing
    // what was just selected.
    table_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    table_.scrollTo(index);
  }
  updatePreview();
}

void PickerWindow::move(int step) {
  if (filteredItems().empty()) return;
  selectRow(PickerSelection::moved(selectedRow(), step, filteredItems().size()));
}

// Ignores a missing row or one past the end of the filtered list, so callers can pass on what they
// have, such as Return pressed with nothing listed.
void PickerWindow::choose(std::optional<std::size_t> row) {
  if (!row || *row >= filteredItems().size()) return;
  select(filteredItems()[*row]);
}

void PickerWindow::updatePreview() {
  if (!showsPreview()) return;
  preview_.setPlainText(qtString(PickerSelection::preview(filteredItems(), selectedRow())));
  // A new text starts at its top, wherever the previous one was scrolled to.
  preview_.verticalScrollBar()->setValue(0);
  preview_.horizontalScrollBar()->setValue(0);
}

// Handles Ctrl with 1 to 9. Ctrl+3 gives index 2, the third filtered row, whatever number the item
// itself carries.
bool PickerWindow::handleQuickSelect(const QKeyEvent& event) {
  // The keypad flag is kept in the comparison, so Ctrl with a keypad digit does not count as a
  // quick select.
  const Qt::KeyboardModifiers held =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier |
                           Qt::KeypadModifier);
  if (held != Qt::ControlModifier || event.key() < Qt::Key_1 || event.key() > Qt::Key_9) return false;
  const auto digitIndex = static_cast<std::size_t>(event.key() - Qt::Key_1);
  choose(PickerSelection::quickSelect(digitIndex, filteredItems().size()));
  // The key is used up even when the list has no such row, so it does not reach the search field.
  return true;
}

bool PickerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &searchField_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (handleQuickSelect(key)) return true;
  switch (key.key()) {
    case Qt::Key_Up:
      move(-1);
      return true;
    case Qt::Key_Down:
      move(+1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      choose(selectedRow());
      return true;
    case Qt::Key_Escape:
      cancel();
      return true;
    default:
      // Lets the field handle the key itself: letters, Backspace, Left and Right.
      return false;
  }
}

void PickerWindow::keyPressEvent(QKeyEvent* event) {
  // For keys that arrive at the picker itself rather than at the search field, where eventFilter()
  // has handled them already.
  if (handleQuickSelect(*event)) return;
  QWidget::keyPressEvent(event);
}

void PickerWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new parent can bring another palette, so the colours are worked out again. applyColours()
  // sets them on the child widgets, not on the picker, and so does not bring about another palette
  // change here.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) applyColours();
}

void PickerWindow::applyColours() {
  const Theme& theme = fixedTheme();
  const QColor primary = themeColour(theme, Theme::Role::primaryText, *this);
  const QColor secondary = themeColour(theme, Theme::Role::secondaryText, *this);
  const QColor separator = themeColour(theme, Theme::Role::separator, *this);
  const QColor background = themeColour(theme, Theme::Role::background, *this);

  setPaletteColours(searchField_, {{QPalette::Text, primary}, {QPalette::PlaceholderText, secondary}});
  // The style sheet holds fixed colour values and does not follow the palette, so it is built
  // again at each change.
  searchField_.setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                            "border-radius: 6px; padding: 0 6px; }")
                                 .arg(cssColour(background), cssColour(primary), cssColour(separator)));

  setPaletteColours(separator_, {{QPalette::Window, separator}});
  setPaletteColours(preview_, {{QPalette::Text, secondary}, {QPalette::Base, Qt::transparent}});
}

}  // namespace wf
