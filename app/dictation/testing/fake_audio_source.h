#pragma once
// An audio source for controller tests: records which calls were made and
// hands out the samples the test gives it.
#include <functional>
#include <optional>
#include <vector>

#include "app/dictation/audio_source.h"

namespace wf::test {

class FakeAudioSource final : public AudioSource {
 public:
  // What the next start gives; none means it succeeds.
  std::optional<MicrophoneError> startFailure;
  // What stop hands out.
  std::vector<float> recording;

  int starts = 0;
  int stops = 0;
  int cancels = 0;
  bool running = false;
  std::function<void()> firstBuffer;

  [[nodiscard]] std::expected<void, MicrophoneError> start(std::function<void()> callback) override {
    ++starts;
    if (startFailure) return std::unexpected(*startFailure);
    running = true;
    firstBuffer = std::move(callback);
    return {};
  }
  std::vector<float> stop() override {
    ++stops;
    running = false;
    return std::exchange(recording, {});
  }
  void cancel() override {
    ++cancels;
    running = false;
    recording.clear();
  }
};

}  // namespace wf::test
