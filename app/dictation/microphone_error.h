#pragma once
// Why the microphone could not start recording.
#include <string>

namespace wf {

struct MicrophoneError {
  enum class Kind { noInput, audioSystem };
  Kind kind = Kind::noInput;
  // The audio system's own text (audioSystem only).
  std::string message;

  // There is no input device, or its format has no rate or no channels.
  static MicrophoneError noInput() { return {Kind::noInput, {}}; }
  // The audio system refused to open or start the input.
  static MicrophoneError audioSystem(std::string message) { return {Kind::audioSystem, std::move(message)}; }

  std::string description() const;
  friend bool operator==(const MicrophoneError&, const MicrophoneError&) = default;
};

}  // namespace wf
