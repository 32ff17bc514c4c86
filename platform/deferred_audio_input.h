#pragma once
// The microphone, made when it is first asked about: the sound system's
// libraries are mapped only by a program that records. When it cannot be
// made there is no input device, and starting fails with the reason.
//
// Called on the main thread, like the input it stands for.
#include "platform/audio_input.h"
#include "platform/base/made_on_first_use.h"

namespace wf {

class DeferredAudioInput final : public AudioInput {
 public:
  explicit DeferredAudioInput(MadeOnFirstUse<AudioInput>::Make make);

  std::optional<AudioInputFormat> defaultInputFormat() override;
  [[nodiscard]] std::expected<void, AudioInputError> start(AudioInputFormat format, int bufferFrames,
                                                           Buffer buffer) override;
  void stop() override;

 private:
  MadeOnFirstUse<AudioInput> input_;
};

}  // namespace wf
