/*
 * Applies a key press to the shortcut being edited, through the callbacks, and then ends the
 * recording. Presses that arrive while not recording change nothing.
 */
#include "app/settings/key_recorder.h"

#include "app/settings/shortcuts_section.h"

namespace wf {

void KeyRecorder::record(std::uint16_t keyCode) {
  if (!isRecording_) return;
  if (keyCode == escapeKeyCode) {
    stopRecording();
    return;
  }
  if (!Shortcut::isAssignableKeyCode(keyCode)) return;
  const std::uint16_t previous = bindings_.keyCode();
  // This copy still has the old key on the edited row, so setKeyCode must come after the list is
  // written back, or the copy would undo it. With F here and D pressed, the other row is saved
  // with F first, then this one gets D.
  std::vector<Shortcut> all = bindings_.allShortcuts();
  for (Shortcut& other : all) {
    if (other.keyCode != keyCode || other.id() == currentId_) continue;
    other.keyCode = previous;
    bindings_.setAllShortcuts(std::move(all));
    // The list has been moved away, so the loop must not go on.
    break;
  }
  bindings_.setKeyCode(keyCode);
  stopRecording();
}

std::string KeyRecorder::badgeText(std::uint16_t keyCode, bool recording) {
  if (recording) return "Press key…";
  return std::string(ShortcutsSection::keyCapPrefix) + Shortcut::keyName(keyCode);
}

void ComboRecorder::record(std::uint16_t keyCode, std::uint64_t modifiers) {
  if (!isRecording_) return;
  if (keyCode == escapeKeyCode) {
    stopRecording();
    return;
  }
  bindings_.setTargetKeyCode(keyCode);
  bindings_.setTargetModifiers(modifiers & recordedFlags);
  stopRecording();
}

std::string ComboRecorder::badgeText(std::uint16_t keyCode, std::uint64_t modifiers, bool recording) {
  if (recording) return "Press combo…";
  if (keyCode == 0 && modifiers == 0) return "Click to record…";
  return Shortcut::comboString(keyCode, modifiers);
}

}  // namespace wf
