#include "platform/fake/wav_file_audio_input.h"

#include <algorithm>

namespace wf {

WavFileAudioInput WavFileAudioInput::withoutDevice() { return WavFileAudioInput(NoDevice{}); }

std::optional<AudioInputFormat> WavFileAudioInput::defaultInputFormat() {
  if (!hasDevice_) return std::nullopt;
  return AudioInputFormat{audio_.sampleRate, audio_.channelCount};
}

std::expected<void, AudioInputError> WavFileAudioInput::start(AudioInputFormat, int bufferFrames, Buffer buffer) {
  std::lock_guard lock(mutex_);
  ++starts_;
  bufferFrames_ = bufferFrames;
  if (startFailure) return std::unexpected(AudioInputError{*startFailure});
  buffer_ = std::move(buffer);
  position_ = 0;
  return {};
}

void WavFileAudioInput::stop() {
  std::lock_guard lock(mutex_);
  buffer_ = nullptr;
}

bool WavFileAudioInput::deliver(std::size_t frames) {
  // Held while the buffer runs, so stop() returns only after it.
  std::lock_guard lock(mutex_);
  const std::size_t channels = static_cast<std::size_t>(std::max(audio_.channelCount, 1));
  const std::size_t total = audio_.samples.size() / channels;
  if (!buffer_ || position_ >= total) return false;
  const std::size_t count = std::min(frames, total - position_);
  buffer_(std::span<const float>(audio_.samples).subspan(position_ * channels, count * channels));
  position_ += count;
  return true;
}

void WavFileAudioInput::deliverAll() {
  const auto frames = static_cast<std::size_t>(std::max(requestedBufferFrames(), 1));
  while (deliver(frames)) {
  }
}

bool WavFileAudioInput::isRunning() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(buffer_);
}

int WavFileAudioInput::startCount() const {
  std::lock_guard lock(mutex_);
  return starts_;
}

int WavFileAudioInput::requestedBufferFrames() const {
  std::lock_guard lock(mutex_);
  return bufferFrames_;
}

}  // namespace wf
