#pragma once
// Where the dictation controller gets a recording from: started when a
// recording begins, stopped to take its samples when it is finished,
// cancelled when it is discarded. Main thread only.
#include <expected>
#include <functional>
#include <vector>

#include "app/dictation/microphone_error.h"

namespace wf {

class AudioSource {
 public:
  virtual ~AudioSource() = default;

  // Begins a new recording (a running one is stopped and dropped first).
  // `firstBuffer` runs once, later on the main queue, when the first audio
  // of this recording has arrived.
  [[nodiscard]] virtual std::expected<void, MicrophoneError> start(std::function<void()> firstBuffer) = 0;

  // Ends the recording and returns it as 16 kHz mono samples; empty when
  // nothing was recorded or the conversion failed.
  virtual std::vector<float> stop() = 0;

  // Ends the recording and drops its samples.
  virtual void cancel() = 0;
};

}  // namespace wf
