#include "platform/linux/qt_audio_input.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>
#include <string>
#include <vector>

namespace wf {

// Receives what the audio source captured, turns it into float frames and
// hands them on. The handler is called and cleared under one lock, so once
// stop() has cleared it no buffer is still being handed over.
class QtAudioInput::Sink final : public QIODevice {
 public:
  Sink(QAudioFormat format, Buffer buffer) : format_(format), buffer_(std::move(buffer)) { open(WriteOnly); }

  void detach() {
    std::lock_guard lock(mutex_);
    buffer_ = nullptr;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }

  qint64 writeData(const char* data, qint64 length) override {
    pending_.append(data, static_cast<std::size_t>(length));
    const std::size_t frameBytes = static_cast<std::size_t>(format_.bytesPerFrame());
    const std::size_t whole = frameBytes ? pending_.size() / frameBytes * frameBytes : 0;
    const std::size_t sampleBytes = static_cast<std::size_t>(format_.bytesPerSample());
    frames_.resize(sampleBytes ? whole / sampleBytes : 0);
    for (std::size_t i = 0; i < frames_.size(); ++i)
      frames_[i] = format_.normalizedSampleValue(pending_.data() + i * sampleBytes);
    pending_.erase(0, whole);
    if (!frames_.empty()) {
      std::lock_guard lock(mutex_);
      if (buffer_) buffer_(frames_);
    }
    return length;
  }

 private:
  const QAudioFormat format_;
  std::mutex mutex_;
  Buffer buffer_;
  std::string pending_;
  std::vector<float> frames_;
};

QtAudioInput::QtAudioInput() = default;

QtAudioInput::~QtAudioInput() { stop(); }

std::optional<AudioInputFormat> QtAudioInput::defaultInputFormat() {
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull()) return std::nullopt;
  const QAudioFormat format = device.preferredFormat();
  return AudioInputFormat{static_cast<double>(format.sampleRate()), format.channelCount()};
}

std::expected<void, AudioInputError> QtAudioInput::start(AudioInputFormat wanted, int bufferFrames, Buffer buffer) {
  stop();
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull()) return std::unexpected(AudioInputError{"No microphone input is available."});
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(wanted.sampleRate));
  format.setChannelCount(wanted.channelCount);
  format.setSampleFormat(QAudioFormat::Float);
  if (!device.isFormatSupported(format)) format = device.preferredFormat();

  sink_ = std::make_unique<Sink>(format, std::move(buffer));
  source_ = std::make_unique<QAudioSource>(device, format);
  source_->setBufferSize(static_cast<qsizetype>(bufferFrames) * format.bytesPerFrame());
  source_->start(sink_.get());
  if (source_->error() != QAudio::NoError || source_->state() == QAudio::StoppedState) {
    stop();
    return std::unexpected(AudioInputError{"The microphone could not be opened."});
  }
  return {};
}

void QtAudioInput::stop() {
  if (sink_) sink_->detach();
  if (source_) source_->stop();
  source_.reset();
  sink_.reset();
}

}  // namespace wf
