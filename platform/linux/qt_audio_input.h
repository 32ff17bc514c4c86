#pragma once
// The default audio input through Qt Multimedia (which speaks to PulseAudio,
// or to PipeWire's PulseAudio layer). Linux has no microphone permission:
// a missing device or one the sound server cannot open is what stands in
// for "denied".
//
// Main thread only; needs a QCoreApplication.
#include <memory>
#include <mutex>

#include "platform/audio_input.h"

class QAudioSource;

namespace wf {

class QtAudioInput final : public AudioInput {
 public:
  QtAudioInput();
  ~QtAudioInput() override;
  QtAudioInput(const QtAudioInput&) = delete;
  QtAudioInput& operator=(const QtAudioInput&) = delete;

  std::optional<AudioInputFormat> defaultInputFormat() override;
  [[nodiscard]] std::expected<void, AudioInputError> start(AudioInputFormat format, int bufferFrames,
                                                           Buffer buffer) override;
  void stop() override;

 private:
  class Sink;
  std::unique_ptr<QAudioSource> source_;
  std::unique_ptr<Sink> sink_;
};

}  // namespace wf
