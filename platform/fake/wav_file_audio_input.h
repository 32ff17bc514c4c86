#pragma once
// An audio input that plays a WAV file's audio, for tests and benchmarks:
// the test decides when each buffer arrives (deliver), on its own thread or
// on another, as an audio system's thread would.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "platform/audio_input.h"
#include "platform/fake/wav_file.h"

namespace wf {

class WavFileAudioInput final : public AudioInput {
 public:
  // The default input plays `audio`.
  explicit WavFileAudioInput(WavFile audio) : audio_(std::move(audio)) {}
  // There is no input device.
  static WavFileAudioInput withoutDevice();

  // The next start fails with this text.
  std::optional<std::string> startFailure;

  std::optional<AudioInputFormat> defaultInputFormat() override;
  [[nodiscard]] std::expected<void, AudioInputError> start(AudioInputFormat format, int bufferFrames,
                                                           Buffer buffer) override;
  void stop() override;

  // Hands the next `frames` frames (fewer at the end) to the capture as one
  // buffer; false when capture is not running or the audio is used up.
  bool deliver(std::size_t frames);
  // Everything left, in buffers of the size start asked for.
  void deliverAll();

  bool isRunning() const;
  int startCount() const;
  int requestedBufferFrames() const;

 private:
  struct NoDevice {};
  explicit WavFileAudioInput(NoDevice) : hasDevice_(false) {}
  bool hasDevice_ = true;
  WavFile audio_;
  mutable std::mutex mutex_;
  Buffer buffer_;
  std::size_t position_ = 0;
  int starts_ = 0;
  int bufferFrames_ = 0;
};

}  // namespace wf
