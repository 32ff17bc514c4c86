/*
 * Builds the list of menu sections from the layout store and sends each edit back to it. A switch
 * or a drag changes the store, and a refresh on the next turn then makes the rows again, so the
 * store decides what the list shows. Since rows are replaced this way, edits find their section by
 * id, not by row. Restoring the defaults takes the same path once the confirmation is accepted.
 */
#include "app/settings/ui/menu_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/picker/ui/qt_text.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using namespace settings_style;

MenuTab::MenuTab(MenuSectionStore& store, QWidget* parent)
    : QWidget(parent),
      store_(store),
      list_(new QListWidget),
      restore_(new QPushButton(QStringLiteral("Restore Default Layout…"))),
      later_(*this, [this] { rebuild(); }) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->addWidget(
      secondaryText(QStringLiteral("Choose the sections the tray menu shows. Drag to reorder."), calloutFont()), 1);
  header->addWidget(restore_);
  column->addLayout(header);
  QObject::connect(restore_, &QPushButton::clicked, this, [this] { confirmRestore(); });

  list_->setAlternatingRowColors(true);
  list_->setDragDropMode(QAbstractItemView::InternalMove);
  list_->setDefaultDropAction(Qt::MoveAction);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setAccessibleName(QStringLiteral("Menu sections"));
  column->addWidget(list_, 1);
  // The list moved a row: the store moves the section, then the rows are
  // made again from it.
  QObject::connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
                   [this](const QModelIndex&, int start, int end, const QModelIndex&, int row) {
                     // Start and end are both included, and `row` counts in the order before the
                     // move. Dragging the third row to the top gives start 2, end 2 and row 0,
                     // hence moveRows({2}, 0).
                     std::set<std::size_t> sources;
                     for (int moved = start; moved <= end; ++moved) sources.insert(std::size_t(moved));
                     moveRows(sources, std::size_t(row));
                   });

  column->addWidget(switchRow(
      QStringLiteral("Move Meetings to the top before a meeting"),
      QStringLiteral("From 15 minutes before a meeting until it ends, Meetings shows first and expanded. Your layout "
                     "doesn't change."),
      meetingsFirst_));
  QObject::connect(meetingsFirst_, &QCheckBox::toggled, this, [this](bool on) {
    // Writes only a real change, so setting the switch to the stored value does not save again.
    if (store_.movesMeetingsFirst() != on) store_.setMovesMeetingsFirst(on);
  });

  change_ = store_.onWillChange([this] { later_.request(); });
  // The first fill is direct, as no change has been announced yet; later ones go through later_.
  rebuild();
}

// A row out of range throws, a negative one too, since it turns into a huge index. A rebuild makes
// new switches, so fetch them again after one.
QCheckBox& MenuTab::visibleSwitch(int row) { return *switches_.at(std::size_t(row)).first; }
QCheckBox& MenuTab::collapsedSwitch(int row) { return *switches_.at(std::size_t(row)).second; }

void MenuTab::rebuild() {
  {
    // Without the blocker, setChecked would emit toggled as if the user had clicked.
    QSignalBlocker quiet(meetingsFirst_);
    meetingsFirst_->setChecked(store_.movesMeetingsFirst());
  }
  const QSignalBlocker quietModel(list_->model());
  list_->clear();
  switches_.clear();
  const std::vector<MenuSection>& sections = store_.sections();
  for (std::size_t index = 0; index < sections.size(); ++index) {
    const MenuSection& section = sections[index];
    // Made inside the list: a row measured while it stands alone is a
    // window of its own, and would keep the palette it got as one.
    auto* row = new QWidget(list_->viewport());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    QLabel* handle = symbolLabel("line.3.horizontal", 13, Tint::secondary);
    // The handle is only decoration, so it carries no name for screen readers.
    handle->setAccessibleName({});
    layout->addWidget(handle);
    // "Date & Time" keeps its ampersand rather than making a mnemonic.
    auto* visible = new QCheckBox(mnemonicSafe(section.title));
    visible->setChecked(section.isVisible);
    layout->addWidget(visible);
    layout->addStretch(1);
    auto* collapsed = new SecondaryCheckBox(QStringLiteral("Collapsed by default"));
    collapsed->setChecked(section.isCollapsed);
    layout->addWidget(collapsed);
    switches_.emplace_back(visible, collapsed);

    const std::string id = section.id;
    // Starts from the store's current sections, not those the row was drawn from, so changes made
    // since are kept. The id is captured by value because the loop's `section` reference does not
    // outlive the rebuild.
    auto edit = [this, id](auto change) {
      std::vector<MenuSection> edited = store_.sections();
      for (MenuSection& each : edited)
        if (each.id == id) change(each);
      store_.setSections(std::move(edited));
    };
    QObject::connect(visible, &QCheckBox::toggled, this,
                     [edit](bool on) { edit([on](MenuSection& s) { s.isVisible = on; }); });
    QObject::connect(collapsed, &QCheckBox::toggled, this,
                     [edit](bool on) { edit([on](MenuSection& s) { s.isCollapsed = on; }); });

    auto* item = new QListWidgetItem(list_);
    // An item does not take its size from the widget placed on it, so the row's height has to be
    // handed over here.
    item->setSizeHint(row->sizeHint());
    list_->setItemWidget(item, row);
  }
}

void MenuTab::moveRows(const std::set<std::size_t>& sources, std::size_t destination) {
  // The destination counts rows as they stood before the move: ({0}, 3) puts the first section
  // between the old third and fourth, at index 2.
  store_.move(sources, destination);
  // The list's own move is undone by making the rows again from the store.
  later_.request();
}

void MenuTab::restoreDefaultLayout() { store_.setSections(MenuSectionStore::defaultSections()); }

void MenuTab::confirmRestore() {
  // One box at a time. The pointer clears itself when the box is deleted on closing, and the
  // button then works again.
  if (confirmation_) return;
  confirmation_ = new QMessageBox(this);
  confirmation_->setAttribute(Qt::WA_DeleteOnClose);
  confirmation_->setWindowModality(Qt::WindowModal);
  confirmation_->setIcon(QMessageBox::Warning);
  confirmation_->setText(QStringLiteral("Restore the default menu layout?"));
  confirmation_->setInformativeText(QStringLiteral(
      "Every section goes back to its default place, and is shown and collapsed or expanded as it was at first."));
  QPushButton* restore = confirmation_->addButton(QStringLiteral("Restore"), QMessageBox::DestructiveRole);
  QPushButton* cancel = confirmation_->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  // Enter and Escape both land on Cancel, so the layout is replaced only by a deliberate press of
  // Restore.
  confirmation_->setDefaultButton(cancel);
  confirmation_->setEscapeButton(cancel);
  QObject::connect(restore, &QPushButton::clicked, this, [this] { restoreDefaultLayout(); });
  // Returns at once without waiting for an answer, which is why the restore hangs on the button's
  // click.
  confirmation_->open();
}

}  // namespace wf
