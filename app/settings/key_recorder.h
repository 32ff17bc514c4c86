#pragma once
// The recording rules of a shortcut row's two badges, apart from how the
// keys arrive. KeyRecorder records the Vetch key of one shortcut: only
// assignable keys, and a key another shortcut holds is swapped with it.
// ComboRecorder records the key combination a key-combo shortcut sends: any
// key, with the shift, control, option and command flags. Escape cancels
// both and is never recorded.
//
// The badges read and write the shortcut list through the callbacks they are
// built with (each write replaces the list, which saves it). Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/keys/modifier_flags.h"
#include "app/keys/shortcut.h"
#include "platform/base/uuid.h"

namespace wf {

// Escape's stored key code.
inline constexpr std::uint16_t escapeKeyCode = 53;

class KeyRecorder {
 public:
  struct Bindings {
    std::function<std::uint16_t()> keyCode;
    std::function<void(std::uint16_t)> setKeyCode;
    std::function<std::vector<Shortcut>()> allShortcuts;
    std::function<void(std::vector<Shortcut>)> setAllShortcuts;
  };

  KeyRecorder(Bindings bindings, Uuid currentId) : bindings_(std::move(bindings)), currentId_(currentId) {}

  bool isRecording() const { return isRecording_; }
  void startRecording() { isRecording_ = true; }
  void stopRecording() { isRecording_ = false; }

  // A key-down while recording: Escape stops; an unassignable key is
  // ignored and recording goes on; any other key becomes the shortcut's
  // key, after the first other shortcut on it took the old key, and
  // recording stops.
  void record(std::uint16_t keyCode);

  // "Press key…" while recording, else "⇪+" and the key's name.
  static std::string badgeText(std::uint16_t keyCode, bool recording);

 private:
  Bindings bindings_;
  Uuid currentId_;
  bool isRecording_ = false;
};

class ComboRecorder {
 public:
  struct Bindings {
    std::function<void(std::uint16_t)> setTargetKeyCode;
    std::function<void(std::uint64_t)> setTargetModifiers;
  };

  // The flags a combination keeps: command, shift, option and control.
  static constexpr std::uint64_t recordedFlags =
      modifier_flags::command | modifier_flags::shift | modifier_flags::option | modifier_flags::control;

  explicit ComboRecorder(Bindings bindings) : bindings_(std::move(bindings)) {}

  bool isRecording() const { return isRecording_; }
  void startRecording() { isRecording_ = true; }
  void stopRecording() { isRecording_ = false; }

  // A key-down while recording: Escape stops; any other key is written,
  // then its flags (Caps Lock, function and numeric-pad bits dropped), and
  // recording stops.
  void record(std::uint16_t keyCode, std::uint64_t modifiers);

  // "Press combo…" while recording; "Click to record…" for key 0 without
  // flags; else the combination's symbols and key name.
  static std::string badgeText(std::uint16_t keyCode, std::uint64_t modifiers, bool recording);

 private:
  Bindings bindings_;
  bool isRecording_ = false;
};

}  // namespace wf
