#include "platform/deferred_audio_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/diagnostics.h"
#include "platform/fake/wav_file_audio_input.h"

namespace wf {
namespace {

using MadeInput = std::expected<std::unique_ptr<AudioInput>, PluginModuleError>;

TEST(DeferredAudioInput, MakesTheInputWhenTheMicrophoneIsFirstAskedAbout) {
  int makes = 0;
  DeferredAudioInput input([&makes]() -> MadeInput {
    ++makes;
    return std::make_unique<WavFileAudioInput>(WavFile{48000, 2, std::vector<float>(960, 0.0f)});
  });
  input.stop();
  EXPECT_EQ(makes, 0) << "nothing records before the input is made";
  EXPECT_EQ(input.defaultInputFormat(), (AudioInputFormat{48000, 2}));
  EXPECT_TRUE(input.start({48000, 2}, 480, [](std::span<const float>) {}).has_value());
  input.stop();
  EXPECT_EQ(makes, 1);
}

TEST(DeferredAudioInput, WithoutTheInputThereIsNoDeviceAndStartingSaysWhy) {
  DiagnosticCapture diagnostics;
  int makes = 0;
  DeferredAudioInput input([&makes]() -> MadeInput {
    ++makes;
    return std::unexpected(PluginModuleError{"libpulse.so.0: cannot open shared object file"});
  });
  EXPECT_EQ(input.defaultInputFormat(), std::nullopt);
  auto started = input.start({16000, 1}, 160, [](std::span<const float>) {});
  ASSERT_FALSE(started.has_value());
  EXPECT_EQ(started.error().description(),
            "The microphone cannot be used: libpulse.so.0: cannot open shared object file");
  input.stop();
  EXPECT_EQ(makes, 1);
  EXPECT_TRUE(diagnostics.contains("The microphone cannot be used"));
}

}  // namespace
}  // namespace wf
