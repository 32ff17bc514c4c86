#pragma once
// The badge of the key combination a key-combo shortcut sends ("Ctrl+Shift+4");
// clicked, it records the next key with its modifiers (ComboRecorder).
#include "app/settings/key_recorder.h"
#include "app/settings/ui/recorder_badge.h"

namespace wf {

class ComboRecorderView final : public RecorderBadge {
 public:
  struct Bindings {
    std::function<std::uint16_t()> targetKeyCode;
    std::function<std::uint64_t()> targetModifiers;
    ComboRecorder::Bindings writes;
  };
  ComboRecorderView(Bindings bindings, QWidget* parent);

  void refresh();

 protected:
  QString text() const override;
  void keyPressedWhileRecording(const QKeyEvent& event) override;
  void recordingChanged(bool recording) override;

 private:
  std::function<std::uint16_t()> targetKeyCode_;
  std::function<std::uint64_t()> targetModifiers_;
  ComboRecorder recorder_;
};

}  // namespace wf
