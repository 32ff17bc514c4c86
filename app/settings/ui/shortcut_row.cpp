/*
 * Builds and keeps up to date the row that edits one shortcut of AppState.shortcuts, found by its
 * position. The constructor makes the enable switch and key recorder, then just one kind of
 * editor, chosen from the action as it is at that moment. Edits read the current shortcut, change
 * a part and write it back, while refresh() carries values the other way, from the list into the
 * controls. A change of the action's kind needs a new row, since the editor is not swapped.
 */
#include "app/settings/ui/shortcut_row.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include "app/picker/ui/whole_text_field.h"
#include "app/settings/shortcuts_section.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using settings_style::qText;

namespace {

// setText moves the cursor to the end, so text that already matches is left alone; otherwise a
// refresh after a typed character would disturb the field.
void showText(QLineEdit& field, const std::string& text) {
  const QString wanted = qText(text);
  if (field.text() != wanted) field.setText(wanted);
}

}  // namespace

// `position` has to be valid here: editorKind_ is set from shortcut(), whose at() throws past the
// end. That call also needs state_ and position_ to be initialised first, as they are by their
// order in the class.
ShortcutRow::ShortcutRow(AppState& state, const Clock& clock, const TimeZone& timeZone, std::size_t position,
                         QWidget* parent)
    : QWidget(parent),
      state_(state),
      clock_(clock),
      timeZone_(timeZone),
      position_(position),
      editorKind_(shortcut().action.kind()) {
  const Shortcut current = shortcut();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 1, 0, 1);
  row->setSpacing(8);

  enabled_ = new QCheckBox(this);
  enabled_->setObjectName(QStringLiteral("enabled"));
  enabled_->setAccessibleName(QStringLiteral("Enabled"));
  connect(enabled_, &QCheckBox::toggled, this,
          [this](bool on) { state_.setShortcutEnabled(shortcut().id(), on); });
  row->addWidget(enabled_);

  keyRecorder_ = new KeyRecorderView(
      {.keyCode = [this] { return shortcut().keyCode; },
       .setKeyCode =
           [this](std::uint16_t code) {
             Shortcut updated = shortcut();
             updated.keyCode = code;
             setShortcut(std::move(updated));
           },
       .allShortcuts = [this] { return *state_.shortcuts; },
       .setAllShortcuts = [this](std::vector<Shortcut> all) { state_.shortcuts.set(std::move(all)); }},
      current.id(), this);
  row->addWidget(keyRecorder_);

  auto addLabelField = [&] {
    labelField_ = new QLineEdit(this);
    labelField_->setObjectName(QStringLiteral("label"));
    labelField_->setPlaceholderText(QStringLiteral("Label"));
    labelField_->setFixedWidth(100);
    // textEdited fires for typing but not for setText, so refresh() can fill the field without
    // saving the list again.
    connect(labelField_, &QLineEdit::textEdited, this, [this](const QString& text) {
      Shortcut updated = shortcut();
      updated.label = text.toStdString();
      setShortcut(std::move(updated));
    });
    row->addWidget(labelField_);
  };

  switch (editorKind_) {
    case ShortcutAction::Kind::insertCustomText:
      addLabelField();
      snippetField_ = new QLineEdit(this);
      snippetField_->setObjectName(QStringLiteral("snippet"));
      snippetField_->setPlaceholderText(QStringLiteral("Text to insert"));
      snippetField_->setFont(settings_style::monospacedFont(settings_style::captionPoints));
      // Its first edit saves what it holds: a snippet is as long as its
      // stored list or an import makes it.
      holdWholeText(*snippetField_);
      connect(snippetField_, &QLineEdit::textEdited, this,
              [this](const QString& text) { setAction(ShortcutAction::insertCustomText(text.toStdString())); });
      row->addWidget(snippetField_, 1);
      break;
    case ShortcutAction::Kind::simulateKeyCombo: {
      addLabelField();
      // When the action is no longer a key combo, the recorder reads 0 for both values instead of
      // following a null pointer.
      auto combo = [this] {
        const Shortcut s = shortcut();
        const auto* c = s.action.as<ShortcutAction::SimulateKeyCombo>();
        return c ? *c : ShortcutAction::SimulateKeyCombo{0, 0};
      };
      comboRecorder_ = new ComboRecorderView(
          {.targetKeyCode = [combo] { return combo().keyCode; },
           .targetModifiers = [combo] { return combo().modifiers; },
           .writes = {.setTargetKeyCode =
                          [this, combo](std::uint16_t code) {
                            setAction(ShortcutAction::simulateKeyCombo(code, combo().modifiers));
                          },
                      .setTargetModifiers =
                          [this](std::uint64_t flags) {
                            // Only a key combo's flags change; any other action is written back as it is.
                            Shortcut s = shortcut();
                            if (const auto* c = s.action.as<ShortcutAction::SimulateKeyCombo>())
                              s.action = ShortcutAction::simulateKeyCombo(c->keyCode, flags);
                            setShortcut(std::move(s));
                          }}},
          this);
      row->addWidget(comboRecorder_);
      row->addStretch(1);
      break;
    }
    case ShortcutAction::Kind::runAppleShortcut:
      automationPicker_ = new AppleShortcutPicker(
          state_, [this] { return shortcut(); }, [this](Shortcut s) { setShortcut(std::move(s)); }, this);
      row->addWidget(automationPicker_, 1);
      break;
    // Actions without an editor of their own show their label and an example, both read-only and
    // filled in by refresh().
    default:
      labelText_ = settings_style::plainText({}, settings_style::bodyFont(), this);
      labelText_->setObjectName(QStringLiteral("labelText"));
      labelText_->setWordWrap(false);
      row->addWidget(labelText_, 1);
      example_ = settings_style::secondaryText({}, settings_style::monospacedFont(settings_style::captionPoints),
                                               this);
      example_->setObjectName(QStringLiteral("example"));
      example_->setWordWrap(false);
      row->addWidget(example_);
      break;
  }
  refresh();
}

Shortcut ShortcutRow::shortcut() const { return (*state_.shortcuts).at(position_); }

// Changes a copy of the whole list and sets it back, so the list is replaced in one step. A row
// whose position has gone, because the list shrank before the row was removed, writes nothing.
void ShortcutRow::setShortcut(Shortcut shortcut) {
  std::vector<Shortcut> updated = *state_.shortcuts;
  if (position_ >= updated.size()) return;
  updated[position_] = std::move(shortcut);
  state_.shortcuts.set(std::move(updated));
}

// Keeps the label, key and enabled state, as only the action of the current shortcut is replaced.
void ShortcutRow::setAction(ShortcutAction action) {
  Shortcut updated = shortcut();
  updated.action = std::move(action);
  setShortcut(std::move(updated));
}

void ShortcutRow::refresh() {
  // A row can outlive its shortcut for a moment; without this check, shortcut() would throw.
  if (position_ >= state_.shortcuts->size()) return;
  const Shortcut current = shortcut();
  {
    // setChecked emits toggled when the value changes, which would write the list's own value back
    // into the state. The blocker ends with this block, so clicks are heard again.
    QSignalBlocker block(enabled_);
    enabled_->setChecked(current.isEnabled);
  }
  keyRecorder_->refresh();
  if (labelField_) showText(*labelField_, current.label);
  if (snippetField_) {
    const auto* text = current.action.as<ShortcutAction::InsertCustomText>();
    showText(*snippetField_, text ? text->text : std::string());
  }
  if (comboRecorder_) comboRecorder_->refresh();
  if (automationPicker_) automationPicker_->refresh();
  if (labelText_) {
    labelText_->setText(qText(current.label));
    // Worked out each time the row is drawn, from the time now.
    example_->setText(qText(ShortcutsSection::example(current.action, clock_.now(), timeZone_)));
  }
}

}  // namespace wf
