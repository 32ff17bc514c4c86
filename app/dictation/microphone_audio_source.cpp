/*
 * Collects microphone samples between start() and stop() and returns them resampled for speech.
 * The input's callback appends to a buffer that start, stop and cancel also touch, so each access
 * takes the lock. The first sound is announced once through the main queue.
 */
#include "app/dictation/microphone_audio_source.h"

#include <atomic>

#include "app/dictation/speech_resampler.h"

namespace wf {

MicrophoneAudioSource::MicrophoneAudioSource(AudioInput& input, MainQueue& mainQueue)
    : input_(input), mainQueue_(mainQueue) {}

// The input's callback uses this object, so the input is stopped before the members go.
MicrophoneAudioSource::~MicrophoneAudioSource() { stopEngine(); }

std::expected<void, MicrophoneError> MicrophoneAudioSource::start(std::function<void()> firstBuffer) {
  stopEngine();
  {
    std::lock_guard lock(lock_);
    samples_.clear();
  }
  const auto format = input_.defaultInputFormat();
  // Written as a negation so that a NaN rate is refused too.
  if (!format || !(format->sampleRate > 0) || format->channelCount <= 0)
    return std::unexpected(MicrophoneError::noInput());
  sampleRate_ = format->sampleRate;

  auto firstSeen = std::make_shared<std::atomic<bool>>(false);
  const auto channels = static_cast<std::size_t>(format->channelCount);
  auto started = input_.start(
      *format, tapBufferSize,
      [this, channels, firstSeen,
       firstBuffer = lifetime_.guard(std::move(firstBuffer))](std::span<const float> interleaved) {
        const std::size_t frames = interleaved.size() / channels;
        if (frames == 0) return;
        {
          std::lock_guard lock(lock_);
          // Keeps the first channel only: stereo L0 R0 L1 R1 becomes L0 L1.
          for (std::size_t frame = 0; frame < frames; ++frame) samples_.push_back(interleaved[frame * channels]);
        }
        // exchange returns the old value, so only the first non-empty buffer posts.
        if (!firstSeen->exchange(true)) mainQueue_.async(firstBuffer);
      });
  if (!started) return std::unexpected(MicrophoneError::audioSystem(started.error().description()));
  running_ = true;
  return {};
}

std::vector<float> MicrophoneAudioSource::stop() {
  stopEngine();
  std::vector<float> taken;
  {
    std::lock_guard lock(lock_);
    // Swapping keeps the lock short and leaves the buffer empty; resampling then runs without it.
    taken.swap(samples_);
  }
  auto converted = resampleForSpeech(taken, sampleRate_);
  return converted ? std::move(*converted) : std::vector<float>{};
}

void MicrophoneAudioSource::cancel() {
  stopEngine();
  std::lock_guard lock(lock_);
  samples_.clear();
}

void MicrophoneAudioSource::stopEngine() {
  if (running_) input_.stop();
  running_ = false;
}

}  // namespace wf
