/*
 * Edits the automation name and the capture flag of one shortcut, which it reads and writes
 * through two callbacks instead of keeping a copy. User input goes through setName() or
 * setCapture() to the setter; refresh() brings the widgets back in line with the getter and with
 * the list in AppState. When that list differs from listed_, the name editor is built anew, as a
 * text field for an empty list or a chooser otherwise.
 */
#include "app/settings/ui/apple_shortcut_picker.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include "app/keys/automation_texts.h"
#include "app/settings/shortcuts_section.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using settings_style::qText;

AppleShortcutPicker::AppleShortcutPicker(AppState& state, std::function<Shortcut()> shortcut,
                                         std::function<void(Shortcut)> setShortcut, QWidget* parent)
    : QWidget(parent), state_(state), shortcut_(std::move(shortcut)), setShortcut_(std::move(setShortcut)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  refresh_ = new QToolButton(this);
  refresh_->setAutoRaise(true);
  refresh_->setObjectName(QStringLiteral("refreshAutomations"));
  settings_style::showSymbol(*refresh_, "arrow.clockwise", settings_style::captionPoints,
                             settings_style::Tint::primary);
  connect(refresh_, &QToolButton::clicked, this, [this] { state_.refreshAppleShortcuts(); });
  capture_ = new QCheckBox(QStringLiteral("Capture selection"), this);
  capture_->setFont(settings_style::captionFont());
  capture_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(capture_, &QCheckBox::toggled, this, [this](bool on) { setCapture(on); });
  // Needs refresh_ and capture_ to exist, as it sets the tooltip of one and the tick of the other.
  // The row is still empty here, so the editor comes first.
  rebuildChooser();
  row->addWidget(refresh_);
  row->addWidget(capture_);
}

std::string AppleShortcutPicker::name() const {
  // Held in a local because `run` points into it. A shortcut with another kind of action gives the
  // empty name.
  const Shortcut shortcut = shortcut_();
  const auto* run = shortcut.action.as<ShortcutAction::RunAppleShortcut>();
  return run ? run->name : std::string();
}

void AppleShortcutPicker::setName(const std::string& name) {
  Shortcut shortcut = shortcut_();
  const auto* run = shortcut.action.as<ShortcutAction::RunAppleShortcut>();
  // Replaces whatever action was there. The capture flag carries over from an earlier automation,
  // and starts as false after any other kind of action.
  shortcut.action = ShortcutAction::runAppleShortcut(name, run && run->captureSelection);
  setShortcut_(std::move(shortcut));
}

// Changes the flag only when the action already runs an automation; any other action is written
// back as it was.
void AppleShortcutPicker::setCapture(bool capture) {
  Shortcut shortcut = shortcut_();
  if (const auto* run = shortcut.action.as<ShortcutAction::RunAppleShortcut>())
    shortcut.action = ShortcutAction::runAppleShortcut(run->name, capture);
  setShortcut_(std::move(shortcut));
}

void AppleShortcutPicker::rebuildChooser() {
  auto* row = static_cast<QHBoxLayout*>(layout());
  delete nameField_;
  delete chooser_;
  nameField_ = nullptr;
  chooser_ = nullptr;
  // Must be stored before the closing refresh(), which compares it with the state's list and would
  // otherwise call back here without end.
  listed_ = *state_.availableAppleShortcuts;
  if (listed_.empty()) {
    nameField_ = new QLineEdit(this);
    nameField_->setPlaceholderText(qText(AutomationTexts::namePlaceholder));
    nameField_->setFont(settings_style::monospacedFont(settings_style::captionPoints));
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) { setName(text.toStdString()); });
    row->insertWidget(0, nameField_, 1);
    refresh_->setToolTip(qText(AutomationTexts::loadHelp(
        ShortcutsSection::folderAsShown(state_.automations().path(), state_.paths().home()))));
  } else {
    chooser_ = new QComboBox(this);
    chooser_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chooser_->addItem(qText(AutomationTexts::noChoice), QString());
    for (const std::string& listed : listed_) chooser_->addItem(qText(listed), qText(listed));
    // activated fires only for a choice by the user, so the setCurrentIndex in refresh() does not
    // write the shortcut. The first row's data is empty and so clears the name.
    connect(chooser_, &QComboBox::activated, this,
            [this](int index) { setName(chooser_->itemData(index).toString().toStdString()); });
    row->insertWidget(0, chooser_, 1);
    refresh_->setToolTip(qText(AutomationTexts::refreshHelp));
  }
  refresh();
}

void AppleShortcutPicker::refresh() {
  if (*state_.availableAppleShortcuts != listed_) return rebuildChooser();
  const QString current = qText(name());
  // Setting equal text would still move the cursor to the end, which would disturb someone typing
  // in the middle of the name.
  if (nameField_ && nameField_->text() != current) nameField_->setText(current);
  if (chooser_) {
    QSignalBlocker block(chooser_);
    // A stored name the list does not hold selects no row.
    chooser_->setCurrentIndex(chooser_->findData(current));
  }
  const Shortcut shortcut = shortcut_();
  const auto* run = shortcut.action.as<ShortcutAction::RunAppleShortcut>();
  // Without the block, setChecked would emit toggled, and a mere refresh would write the shortcut
  // through setCapture().
  QSignalBlocker block(capture_);
  capture_->setChecked(run && run->captureSelection);
}

}  // namespace wf
