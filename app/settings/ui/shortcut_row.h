#pragma once
// One row of the Shortcuts section: the enable switch, the Vetch key's
// badge and the editor of what the shortcut does (label and text of a
// snippet, label and combination of a key combo, the automation chooser,
// or the label with an example of what it types). It edits the shortcut at
// its position in AppState.shortcuts; every change saves the list at once.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "app/core/app_state.h"
#include "platform/base/time_zone.h"
#include "platform/clock.h"
#include "app/settings/ui/apple_shortcut_picker.h"
#include "app/settings/ui/combo_recorder_view.h"
#include "app/settings/ui/key_recorder_view.h"

namespace wf {

class ShortcutRow final : public QWidget {
 public:
  // `position`: the shortcut's index in AppState.shortcuts. The clock and
  // zone make the examples of text-producing rows.
  ShortcutRow(AppState& state, const Clock& clock, const TimeZone& timeZone, std::size_t position, QWidget* parent);

  // The list changed: show the shortcut's current values (a field being
  // typed in keeps its cursor).
  void refresh();

  std::size_t position() const { return position_; }
  // The editor was built for this case of the action.
  ShortcutAction::Kind editorKind() const { return editorKind_; }

  QCheckBox& enableSwitch() const { return *enabled_; }
  KeyRecorderView& keyRecorder() const { return *keyRecorder_; }
  QLineEdit* labelField() const { return labelField_; }
  QLineEdit* snippetField() const { return snippetField_; }
  ComboRecorderView* comboRecorder() const { return comboRecorder_; }
  AppleShortcutPicker* automationPicker() const { return automationPicker_; }
  QLabel* labelText() const { return labelText_; }
  QLabel* example() const { return example_; }

 private:
  Shortcut shortcut() const;
  void setShortcut(Shortcut shortcut);
  void setAction(ShortcutAction action);

  AppState& state_;
  const Clock& clock_;
  TimeZone timeZone_;
  std::size_t position_;
  ShortcutAction::Kind editorKind_;
  QCheckBox* enabled_ = nullptr;
  KeyRecorderView* keyRecorder_ = nullptr;
  QLineEdit* labelField_ = nullptr;
  QLineEdit* snippetField_ = nullptr;
  ComboRecorderView* comboRecorder_ = nullptr;
  AppleShortcutPicker* automationPicker_ = nullptr;
  QLabel* labelText_ = nullptr;
  QLabel* example_ = nullptr;
};

}  // namespace wf
