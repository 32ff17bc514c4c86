#pragma once
// The default audio input (the microphone): its format, and capture that
// hands each buffer of 32-bit float frames to a callback on the audio
// system's own thread. The Linux backend is QtAudioInput (Qt Multimedia over
// PulseAudio or PipeWire); tests use WavFileAudioInput.
//
// defaultInputFormat, start and stop are called on the main thread.
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace wf {

struct AudioInputFormat {
  double sampleRate = 0;
  int channelCount = 0;
  friend bool operator==(const AudioInputFormat&, const AudioInputFormat&) = default;
};

// The audio system's reason, for the user.
struct AudioInputError {
  std::string message;
  std::string description() const { return message; }
  friend bool operator==(const AudioInputError&, const AudioInputError&) = default;
};

class AudioInput {
 public:
  // Whole frames, channels interleaved.
  using Buffer = std::function<void(std::span<const float> interleaved)>;

  virtual ~AudioInput() = default;

  // The default input's own format; none when there is no input device.
  virtual std::optional<AudioInputFormat> defaultInputFormat() = 0;

  // Starts capturing from the default input in `format`, in buffers of
  // about `bufferFrames` frames.
  [[nodiscard]] virtual std::expected<void, AudioInputError> start(AudioInputFormat format, int bufferFrames,
                                                                   Buffer buffer) = 0;

  // Stops capturing. Once it returns, `buffer` is not called again.
  virtual void stop() = 0;
};

}  // namespace wf
