/*
 * Shows the shortcuts grouped by category in a scrolling list, with buttons that add a shortcut
 * and, when accessibility access is lacking, a banner below. Edits go to AppState.shortcuts, and a
 * change signal only requests a redraw. render() compares the list's Shape, its row positions and
 * action kinds plus the banner, with the one last drawn: if equal, the rows refresh in place,
 * otherwise rebuild() makes the whole list anew. Positions kept by rows and buttons therefore
 * belong to the list as last drawn.
 */
#include "app/settings/ui/shortcuts_tab.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/keys/automation_texts.h"
#include "app/settings/shortcuts_section.h"
#include "app/settings/ui/box_frame.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using settings_style::qText;

namespace {

// One row's band of the list, in alternating backgrounds; Delete or
// Backspace on it runs the list's delete action for it.
class RowBand final : public QWidget {
 public:
  RowBand(int index, std::function<void()> onDelete, QWidget* parent)
      : QWidget(parent), onDelete_(std::move(onDelete)) {
    setAlternatingBackground(*this, index);
    // A plain QWidget takes no focus by default, so without this a click on the band would not let
    // it receive Delete.
    setFocusPolicy(Qt::ClickFocus);
  }

 protected:
  // Returning without the base call keeps the key from passing on to the parent. Keys that a
  // focused child of the band leaves unhandled arrive here as well.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
      onDelete_();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> onDelete_;
};

QPushButton* addButton(const QString& title, QWidget* parent) {
  auto* button = new QPushButton(title, parent);
  settings_style::showSymbol(*button, "plus.circle", 13, settings_style::Tint::primary);
  return button;
}

}  // namespace

ShortcutsTab::ShortcutsTab(AppState& state, Services services, QWidget* parent)
    : QWidget(parent), state_(state), services_(std::move(services)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(settings_style::secondaryText(qText(ShortcutsSection::introduction),
                                                  settings_style::calloutFont(), this));
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::StyledPanel);
  column->addWidget(scroll_, 1);
  changes_ = state_.willChange.connect([this] { redraw_.request(); });
  render();
}

std::vector<ShortcutCategory> ShortcutsTab::shownCategories() const { return shown_; }

QAbstractButton* ShortcutsTab::deleteButton(std::size_t position) const {
  for (const auto& [at, button] : deleteButtons_)
    if (at == position) return button;
  return nullptr;
}

// Labels, texts and key codes are not part of the shape, so typing in a field does not by itself
// force a rebuild, which would destroy that field. An action that changes kind does, because its
// row needs another editor.
ShortcutsTab::Shape ShortcutsTab::currentShape() const {
  Shape shape;
  for (ShortcutCategory category : ShortcutsSection::listedCategories())
    for (std::size_t position : ShortcutsSection::rowPositions(*state_.shortcuts, category))
      shape.rows.emplace_back(position, (*state_.shortcuts)[position].action.kind());
  // Without a banner factory the banner counts as not shown, so rebuild() does not call an empty
  // function.
  shape.bannerShown = !*state_.hasAccessibility && services_.makeAccessibilityBanner != nullptr;
  return shape;
}

void ShortcutsTab::render() {
  const Shape shape = currentShape();
  if (drawn_ && *drawn_ == shape) {
    // The same rows: refresh them in place, so a field being typed in
    // keeps its focus and cursor.
    for (ShortcutRow* row : rows_) row->refresh();
    return;
  }
  // Set before rebuild(), which reads bannerShown from it.
  drawn_ = shape;
  rebuild();
}

std::string ShortcutsTab::automationsFolderShown() const {
  return ShortcutsSection::folderAsShown(state_.automations().path(), state_.paths().home());
}

void ShortcutsTab::rebuild() {
  // The list is made anew: it keeps the place it was scrolled to, or shows
  // the row just added.
  const int scrolledTo = scroll_->verticalScrollBar()->value();
  QWidget* added = nullptr;
  // These hold plain pointers into the previous list, or positions from it, so they are emptied
  // before that list is deleted further down.
  rows_.clear();
  deleteButtons_.clear();
  shown_.clear();
  sectionRows_.clear();
  list_ = new QWidget;
  auto* column = new QVBoxLayout(list_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const std::vector<Shortcut>& shortcuts = *state_.shortcuts;
  for (ShortcutCategory category : ShortcutsSection::listedCategories()) {
    const std::vector<std::size_t> positions = ShortcutsSection::rowPositions(shortcuts, category);
    // A category without shortcuts has no group at all.
    if (positions.empty()) continue;
    shown_.push_back(category);
    sectionRows_.emplace_back(category, positions);

    auto* header = new QWidget(list_);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(10, 12, 10, 4);
    headerColumn->setSpacing(2);
    auto* title = settings_style::plainText(qText(rawValue(category)), settings_style::headlineFont(), header);
    title->setObjectName(QStringLiteral("sectionTitle"));
    headerColumn->addWidget(title);
    headerColumn->addWidget(settings_style::secondaryText(
        qText(ShortcutsSection::categoryDescription(category, automationsFolderShown())), settings_style::captionFont(),
        header));
    column->addWidget(header);

    for (std::size_t offset = 0; offset < positions.size(); ++offset) {
      const std::size_t position = positions[offset];
      // The band passes its offset within the category, while the delete button below passes the
      // position in the full list: with positions {2, 5}, the second band gives offset 1 and its
      // button gives 5.
      auto* band = new RowBand(static_cast<int>(offset),
                               [this, category, offset] { deleteShortcuts(category, {offset}); }, list_);
      auto* line = new QHBoxLayout(band);
      line->setContentsMargins(10, 4, 10, 4);
      line->setSpacing(4);
      auto* row = new ShortcutRow(state_, services_.clock, services_.timeZone, position, band);
      rows_.push_back(row);
      if (justAdded_ && shortcuts[position].id() == *justAdded_) added = band;
      line->addWidget(row, 1);
      if (ShortcutsSection::rowsHaveDeleteButton(category)) {
        auto* remove = new QToolButton(band);
        remove->setAutoRaise(true);
        settings_style::showSymbol(*remove, "minus.circle.fill", settings_style::captionPoints + 2,
                                   settings_style::Tint::secondary);
        remove->setToolTip(QStringLiteral("Delete shortcut"));
        remove->setAccessibleName(QStringLiteral("Delete shortcut"));
        connect(remove, &QToolButton::clicked, this, [this, position] { deleteRow(position); });
        deleteButtons_.emplace_back(position, remove);
        line->addWidget(remove);
      }
      column->addWidget(band);
    }
  }

  auto* buttons = new QWidget(list_);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(10, 12, 10, 12);
  buttonRow->setSpacing(12);
  addSnippet_ = addButton(QStringLiteral("Add Snippet"), buttons);
  addKeyCombo_ = addButton(QStringLiteral("Add Key Combo"), buttons);
  addAppleShortcut_ = addButton(qText(AutomationTexts::addButton), buttons);
  connect(addSnippet_, &QPushButton::clicked, this, [this] { addSnippet(); });
  connect(addKeyCombo_, &QPushButton::clicked, this, [this] { addKeyCombo(); });
  connect(addAppleShortcut_, &QPushButton::clicked, this, [this] { addAppleShortcut(); });
  buttonRow->addStretch(1);
  for (QPushButton* button : {addSnippet_, addKeyCombo_, addAppleShortcut_}) buttonRow->addWidget(button);
  buttonRow->addStretch(1);
  column->addWidget(buttons);
  column->addStretch(1);
  scroll_->setWidget(list_);  // deletes the previous list
  // The layout is worked out now, because the new bands have no final geometry yet and scrolling
  // to one needs its place.
  list_->layout()->activate();
  if (added) {
    scroll_->ensureWidgetVisible(added, 0, 12);
  } else {
    scroll_->verticalScrollBar()->setValue(scrolledTo);
  }
  justAdded_.reset();

  // Deleting a null banner does nothing, and a deleted widget leaves the layout by itself, so only
  // a new one has to be added.
  delete banner_;
  banner_ = nullptr;
  if (drawn_->bannerShown) {
    banner_ = services_.makeAccessibilityBanner(this);
    layout()->addWidget(banner_);
  }
}

// `make` gets the lowest free key code; with none free, nothing is added. The id is kept before
// the list changes, so the rebuild that follows can find the row to scroll to.
void ShortcutsTab::add(Shortcut (*make)(std::uint16_t)) {
  const auto key = ShortcutsSection::lowestFreeKeyCode(*state_.shortcuts);
  if (!key) return;
  Shortcut made = make(*key);
  justAdded_ = made.id();
  state_.addShortcut(std::move(made));
}

void ShortcutsTab::addSnippet() { add(&ShortcutsSection::newSnippet); }
void ShortcutsTab::addKeyCombo() { add(&ShortcutsSection::newKeyCombo); }

void ShortcutsTab::addAppleShortcut() {
  // add() does not tell whether it added anything, so the key is checked here first; otherwise the
  // automations would be refreshed even when no shortcut was made.
  if (!ShortcutsSection::lowestFreeKeyCode(*state_.shortcuts)) return;
  add(&ShortcutsSection::newAppleShortcut);
  state_.refreshAppleShortcuts();
}

void ShortcutsTab::deleteRow(std::size_t position) {
  std::vector<Shortcut> updated = *state_.shortcuts;
  if (position >= updated.size()) return;
  updated.erase(updated.begin() + static_cast<std::ptrdiff_t>(position));
  state_.shortcuts.set(std::move(updated));
}

// Offsets count within the category as last drawn; a category that is not drawn deletes nothing.
void ShortcutsTab::deleteShortcuts(ShortcutCategory category, const std::vector<std::size_t>& offsets) {
  for (const auto& [drawnCategory, positions] : sectionRows_) {
    if (drawnCategory != category) continue;
    // Each removal moves later shortcuts down by one. With positions {2, 5, 7} and offsets {0, 2},
    // taking 2 first would leave the other at 6, so 7 has to go first.
    for (std::size_t position : ShortcutsSection::removalOrder(positions, offsets)) deleteRow(position);
  }
}

}  // namespace wf
