#include "app/settings/ui/key_recorder_view.h"

#include "app/settings/ui/settings_style.h"
#include "app/settings/ui/qt_key_event_codes.h"

namespace wf {

KeyRecorderView::KeyRecorderView(KeyRecorder::Bindings bindings, Uuid currentId, QWidget* parent)
    : RecorderBadge(Width::exactly90, Highlight::accent, parent),
      keyCode_(bindings.keyCode),
      recorder_(std::move(bindings), currentId) {
  setObjectName(QStringLiteral("keyRecorder"));
  textChanged();
}

void KeyRecorderView::refresh() { textChanged(); }

QString KeyRecorderView::text() const {
  return settings_style::qText(KeyRecorder::badgeText(keyCode_(), isRecording()));
}

void KeyRecorderView::keyPressedWhileRecording(const QKeyEvent& event) {
  // A key the table does not know has no stored code and cannot be
  // assigned: ignored, like any unassignable key.
  if (auto code = macKeyCodeOfKeyEvent(event)) recorder_.record(*code);
  if (!recorder_.isRecording()) stopRecording();
}

void KeyRecorderView::recordingChanged(bool recording) {
  if (recording)
    recorder_.startRecording();
  else
    recorder_.stopRecording();
}

}  // namespace wf
