#pragma once
// The badge of a shortcut's Vetch key ("⇪+D"); clicked, it records the next
// assignable key (KeyRecorder), swapping with the shortcut that held it.
#include "app/settings/key_recorder.h"
#include "app/settings/ui/recorder_badge.h"

namespace wf {

class KeyRecorderView final : public RecorderBadge {
 public:
  KeyRecorderView(KeyRecorder::Bindings bindings, Uuid currentId, QWidget* parent);

  // The shortcut's key changed elsewhere: show it.
  void refresh();

 protected:
  QString text() const override;
  void keyPressedWhileRecording(const QKeyEvent& event) override;
  void recordingChanged(bool recording) override;

 private:
  std::function<std::uint16_t()> keyCode_;
  KeyRecorder recorder_;
};

}  // namespace wf
