/*
 * Turns key presses into a stored key combination and shows the current one as badge text. The
 * badge's hooks drive the recorder: recordingChanged starts and stops it, and
 * keyPressedWhileRecording feeds it. The text is never kept here but read through the two target
 * functions each time.
 */
#include "app/settings/ui/combo_recorder_view.h"

#include "app/settings/ui/settings_style.h"
#include "app/settings/ui/qt_key_event_codes.h"

namespace wf {

ComboRecorderView::ComboRecorderView(Bindings bindings, QWidget* parent)
    : RecorderBadge(Width::atLeast120, Highlight::warning, parent),
      targetKeyCode_(std::move(bindings.targetKeyCode)),
      targetModifiers_(std::move(bindings.targetModifiers)),
      recorder_(std::move(bindings.writes)) {
  setObjectName(QStringLiteral("comboRecorder"));
  // The first text is asked for here because text() reads members that are initialised only after
  // the base class.
  textChanged();
}

void ComboRecorderView::refresh() { textChanged(); }

QString ComboRecorderView::text() const {
  return settings_style::qText(ComboRecorder::badgeText(targetKeyCode_(), targetModifiers_(), isRecording()));
}

void ComboRecorderView::keyPressedWhileRecording(const QKeyEvent& event) {
  // A modifier pressed alone waits for the key it modifies; a key the
  // table does not know cannot be stored and is passed over.
  if (event.key() == Qt::Key_Shift || event.key() == Qt::Key_Control || event.key() == Qt::Key_Meta ||
      event.key() == Qt::Key_Alt || event.key() == Qt::Key_Super_L || event.key() == Qt::Key_Super_R)
    return;
  if (auto code = macKeyCodeOfKeyEvent(event)) recorder_.record(*code, modifierFlagsOfQtModifiers(event.modifiers()));
  // The recorder decides whether a key ended the recording; a key without a code leaves both it
  // and the badge waiting.
  if (!recorder_.isRecording()) stopRecording();
}

void ComboRecorderView::recordingChanged(bool recording) {
  if (recording)
    recorder_.startRecording();
  else
    recorder_.stopRecording();
}

}  // namespace wf
