#include "platform/deferred_audio_input.h"

#include <utility>

namespace wf {

DeferredAudioInput::DeferredAudioInput(MadeOnFirstUse<AudioInput>::Make make)
    : input_("The microphone", std::move(make)) {}

std::optional<AudioInputFormat> DeferredAudioInput::defaultInputFormat() {
  AudioInput* input = input_.get();
  return input ? input->defaultInputFormat() : std::nullopt;
}

std::expected<void, AudioInputError> DeferredAudioInput::start(AudioInputFormat format, int bufferFrames,
                                                               Buffer buffer) {
  AudioInput* input = input_.get();
  if (!input)
    return std::unexpected(AudioInputError{"The microphone cannot be used: " + input_.failure()->description()});
  return input->start(format, bufferFrames, std::move(buffer));
}

// Nothing records before the input was made.
void DeferredAudioInput::stop() {
  if (AudioInput* input = input_.ifMade()) input->stop();
}

}  // namespace wf
