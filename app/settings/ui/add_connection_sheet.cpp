/*
 * Collects a name, spaces and note access into form_, then adds the connection to the store and
 * swaps the form for its set-up view. The input handlers write to form_, and refresh() derives
 * from it what is enabled. The space toggles are rebuilt from the store when its offer changes,
 * with form_ carrying the ticks across. A failed add leaves the form in place for another try.
 */
#include "app/settings/ui/add_connection_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/picker/ui/input_frame_style.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using settings_style::qText;

AddConnectionSheet::AddConnectionSheet(Services services, std::string relayPath, QWidget* parent)
    : QDialog(parent), services_(services), relayPath_(std::move(relayPath)) {
  setWindowTitle(QStringLiteral("Add Connection"));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  // The dialog follows its layout's size hint, so it resizes itself when the form gives way to the
  // set-up view or an error appears.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  formPage_ = new QWidget(this);
  formPage_->setFixedWidth(360);
  outer->addWidget(formPage_);
  auto* column = new QVBoxLayout(formPage_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(settings_style::plainText(QStringLiteral("Add Connection"), settings_style::headlineFont(), formPage_));
  name_ = new QLineEdit(formPage_);
  name_->setPlaceholderText(QStringLiteral("Name, e.g. Claude Desktop"));
  // textEdited reports only what the user types; a setText call from code would leave form_.name
  // as it was.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.name = text.toStdString();
    refresh();
  });
  column->addWidget(name_);
  column->addWidget(settings_style::plainText(QStringLiteral("It can use:"), settings_style::bodyFont(), formPage_));
  spacesBox_ = new QWidget(formPage_);
  auto* spacesColumn = new QVBoxLayout(spacesBox_);
  spacesColumn->setContentsMargins(0, 0, 0, 0);
  spacesColumn->setSpacing(4);
  column->addWidget(spacesBox_);
  read_ = new QRadioButton(QStringLiteral("Read"), formPage_);
  readAndAdd_ = new QRadioButton(QStringLiteral("Read and add notes"), formPage_);
  // The group keeps the two buttons exclusive whatever their parent is, and rebuildSpaces() moves
  // them between parents.
  auto* access = new QButtonGroup(this);
  access->addButton(read_);
  access->addButton(readAndAdd_);
  read_->setChecked(true);
  connect(readAndAdd_, &QRadioButton::toggled, this, [this](bool on) { form_.addsNotes = on; });

  errorLabel_ = new QWidget(formPage_);
  column->addWidget(errorLabel_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), formPage_);
  // Otherwise Cancel would become the default button on taking the focus, and Return would dismiss
  // the sheet.
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  add_ = new QPushButton(QStringLiteral("Add"), formPage_);
  add_->setDefault(true);
  connect(add_, &QPushButton::clicked, this, [this] { addConnection(); });
  buttons->addWidget(cancel_);
  buttons->addWidget(add_);
  column->addLayout(buttons);

  storeChanges_ = services_.store.onWillChange([this] {
    // The store announces before it changes: look on the next turn.
    QMetaObject::invokeMethod(this, [this] { rebuildSpaces(); }, Qt::QueuedConnection);
  });
  rebuildSpaces();
  // Opened over the settings window the sheet is drawn like it already; a
  // sheet made on its own draws itself so.
  InputFrameStyle::applyTo(*this);
}

// The pointer lasts only until the next rebuild, which deletes the toggles and makes new ones.
QCheckBox* AddConnectionSheet::spaceToggle(MCPSpace space) const {
  auto found = toggles_.find(space);
  return found == toggles_.end() ? nullptr : found->second;
}

QString AddConnectionSheet::errorText() const { return error_ ? qText(*error_) : QString(); }

// Replaces the toggles when the store's offer has changed and otherwise just refreshes. A
// withdrawn space stays in form_.spaces, so its tick returns if the space is offered again.
void AddConnectionSheet::rebuildSpaces() {
  const std::vector<MCPSpace> available = services_.store.availableSpaces();
  if (available == shownSpaces_ && !toggles_.empty()) return refresh();
  shownSpaces_ = available;
  auto* column = static_cast<QVBoxLayout*>(spacesBox_->layout());
  // The access choice outlives the toggles it sits under.
  read_->setParent(formPage_);
  readAndAdd_->setParent(formPage_);
  // Cleared along with the widgets it points to, so that spaceToggle() finds no deleted toggle.
  toggles_.clear();
  // takeAt hands over the layout item but not its widget, so both are deleted here. This also
  // removes the box that held the radio buttons, which is why they were moved out first.
  while (QLayoutItem* item = column->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (MCPSpace space : available) {
    auto* toggle = new QCheckBox(qText(spaceTitle(space)), spacesBox_);
    // Set before the handler is connected, so restoring a tick neither writes to form_ nor calls
    // refresh() halfway through the rebuild.
    toggle->setChecked(form_.spaces.contains(space));
    connect(toggle, &QCheckBox::toggled, this, [this, space](bool on) {
      if (on)
        form_.spaces.insert(space);
      else
        form_.spaces.erase(space);
      refresh();
    });
    toggles_[space] = toggle;
    column->addWidget(toggle);
    if (space == MCPSpace::notebook) {
      auto* choices = new QWidget(spacesBox_);
      auto* choicesColumn = new QVBoxLayout(choices);
      choicesColumn->setContentsMargins(20, 0, 0, 0);
      choicesColumn->setSpacing(2);
      read_->setParent(choices);
      readAndAdd_->setParent(choices);
      choicesColumn->addWidget(read_);
      choicesColumn->addWidget(readAndAdd_);
      // setParent hides a widget, so both have to be shown again after the move.
      read_->show();
      readAndAdd_->show();
      column->addWidget(choices);
    }
  }
  refresh();
}

// Unticking the notebook disables the access choice but does not reset it: form_.addsNotes keeps
// its value for when the notebook is ticked again.
void AddConnectionSheet::refresh() {
  const bool notebookChosen = form_.spaces.contains(MCPSpace::notebook);
  read_->setEnabled(notebookChosen);
  readAndAdd_->setEnabled(notebookChosen);
  add_->setEnabled(form_.canAdd(services_.store.availableSpaces()));
}

void AddConnectionSheet::addConnection() {
  // Asked afresh because the toggles follow the store one turn late and may still show an older
  // offer. The check on added_ stops a second call from adding another connection.
  const std::vector<MCPSpace> available = services_.store.availableSpaces();
  if (added_ || !form_.canAdd(available)) return;
  auto made = services_.store.add(form_.trimmedName(), form_.chosenSpaces(available), form_.writeSpaces(),
                                  services_.clock.now());
  if (!made) {
    error_ = AddConnectionForm::addFailedMessage(made.error());
    auto* problem = settings_style::problemLabel(qText(*error_), formPage_);
    // The layout hands back the old widget's item, which is ours to delete.
    delete formPage_->layout()->replaceWidget(errorLabel_, problem);
    delete errorLabel_;
    errorLabel_ = problem;
    return;
  }
  added_ = *made;
  // Hidden rather than deleted, since the accessors still hand out references to the widgets on
  // it.
  formPage_->hide();
  setUp_ = new ConnectionConfigView(*added_, relayPath_, services_.store.tokenFilePath(added_->id),
                                    services_.pasteboard, [this] { accept(); }, this);
  layout()->addWidget(setUp_);
  setUp_->doneButton().setFocus();
}

}  // namespace wf
