#pragma once
// The microphone as the dictation controller's audio source: records the
// first channel of the default input at its own rate while a recording
// runs, and hands the recording over at 16 kHz. The audio thread only
// appends to the samples, under the lock; everything else runs on the main
// thread.
#include <memory>
#include <mutex>
#include <vector>

#include "app/dictation/audio_source.h"
#include "platform/audio_input.h"
#include "platform/base/lifetime.h"
#include "platform/main_queue.h"

namespace wf {

class MicrophoneAudioSource final : public AudioSource {
 public:
  // The buffer size asked of the audio system, in frames.
  static constexpr int tapBufferSize = 4096;

  MicrophoneAudioSource(AudioInput& input, MainQueue& mainQueue);
  ~MicrophoneAudioSource() override;
  MicrophoneAudioSource(const MicrophoneAudioSource&) = delete;
  MicrophoneAudioSource& operator=(const MicrophoneAudioSource&) = delete;

  [[nodiscard]] std::expected<void, MicrophoneError> start(std::function<void()> firstBuffer) override;
  std::vector<float> stop() override;
  void cancel() override;
  // Stops capturing, if it runs.
  void stopEngine();

  // The rate of the samples being recorded: the input's, from the last start.
  double sampleRate() const { return sampleRate_; }

 private:
  AudioInput& input_;
  MainQueue& mainQueue_;
  bool running_ = false;
  double sampleRate_ = 16000;
  std::mutex lock_;
  std::vector<float> samples_;
  // What the first buffer's report holds weakly.
  Lifetime lifetime_;
};

}  // namespace wf
