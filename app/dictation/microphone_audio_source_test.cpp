#include "app/dictation/microphone_audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/fake/manual_scheduler.h"
#include "platform/fake/wav_file_audio_input.h"

namespace wf {
namespace {

// `seconds` of audio at `rate` with `channels` channels; channel c holds the
// constant (c + 1) / 10, so each channel can be told apart.
WavFile constantAudio(double rate, int channels, double seconds) {
  WavFile wav{rate, channels, {}};
  const auto frames = static_cast<std::size_t>(rate * seconds);
  for (std::size_t frame = 0; frame < frames; ++frame)
    for (int c = 0; c < channels; ++c) wav.samples.push_back(static_cast<float>(c + 1) / 10);
  return wav;
}

class MicrophoneAudioSourceTest : public ::testing::Test {
 protected:
  int firstBuffers = 0;
  std::function<void()> countFirstBuffer() {
    return [this] { ++firstBuffers; };
  }
  ManualScheduler scheduler;
};

TEST_F(MicrophoneAudioSourceTest, RecordingsComeOutAt16kHzMono) {
  struct Case {
    const char* name;
    double rate;
    int channels;
    double seconds;
    std::size_t expected;
  };
  const Case cases[] = {
      {"48 kHz for 2 s", 48000, 1, 2, 32000},
      {"44.1 kHz for 1 s", 44100, 1, 1, 16000},
      {"16 kHz is kept as it is", 16000, 1, 1.5, 24000},
      {"stereo keeps the first channel", 16000, 2, 1, 16000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WavFileAudioInput input(constantAudio(c.rate, c.channels, c.seconds));
    MicrophoneAudioSource source(input, scheduler);
    ASSERT_TRUE(source.start(countFirstBuffer()));
    EXPECT_EQ(source.sampleRate(), c.rate);
    EXPECT_EQ(input.requestedBufferFrames(), 4096);
    input.deliverAll();
    const std::vector<float> samples = source.stop();
    EXPECT_NEAR(static_cast<double>(samples.size()), static_cast<double>(c.expected), 2.0);
    EXPECT_FALSE(input.isRunning());
    // Away from the resampler's edges every sample is channel 0's value.
    for (std::size_t i = 200; i + 200 < samples.size(); i += 97) ASSERT_NEAR(samples[i], 0.1f, 0.002f);
  }
}

TEST_F(MicrophoneAudioSourceTest, TheFirstBufferIsAnnouncedOncePerStartOnTheMainQueue) {
  WavFileAudioInput input(constantAudio(16000, 1, 1));
  MicrophoneAudioSource source(input, scheduler);
  ASSERT_TRUE(source.start(countFirstBuffer()));
  input.deliver(0);
  scheduler.runUntilIdle();
  EXPECT_EQ(firstBuffers, 0);
  input.deliver(100);
  input.deliver(100);
  EXPECT_EQ(firstBuffers, 0);
  scheduler.runUntilIdle();
  EXPECT_EQ(firstBuffers, 1);

  ASSERT_TRUE(source.start(countFirstBuffer()));
  input.deliver(100);
  scheduler.runUntilIdle();
  EXPECT_EQ(firstBuffers, 2);
}

TEST_F(MicrophoneAudioSourceTest, NothingRecordedGivesNothing) {
  WavFileAudioInput input(constantAudio(48000, 1, 1));
  MicrophoneAudioSource source(input, scheduler);
  ASSERT_TRUE(source.start(countFirstBuffer()));
  EXPECT_TRUE(source.stop().empty());
  scheduler.runUntilIdle();
  EXPECT_EQ(firstBuffers, 0);
}

TEST_F(MicrophoneAudioSourceTest, StopTwiceAndCancel) {
  WavFileAudioInput input(constantAudio(16000, 1, 1));
  MicrophoneAudioSource source(input, scheduler);
  ASSERT_TRUE(source.start(countFirstBuffer()));
  input.deliver(1000);
  EXPECT_EQ(source.stop().size(), 1000u);
  EXPECT_TRUE(source.stop().empty());

  ASSERT_TRUE(source.start(countFirstBuffer()));
  input.deliver(1000);
  source.cancel();
  EXPECT_FALSE(input.isRunning());
  EXPECT_TRUE(source.stop().empty());
}

TEST_F(MicrophoneAudioSourceTest, ASecondStartDropsTheRunningRecording) {
  WavFileAudioInput input(constantAudio(16000, 1, 1));
  MicrophoneAudioSource source(input, scheduler);
  ASSERT_TRUE(source.start(countFirstBuffer()));
  input.deliver(1000);
  ASSERT_TRUE(source.start(countFirstBuffer()));
  EXPECT_EQ(input.startCount(), 2);
  input.deliver(300);
  EXPECT_EQ(source.stop().size(), 300u);
}

TEST_F(MicrophoneAudioSourceTest, InputsThatCannotRecord) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<WavFileAudioInput>()> input;
    MicrophoneError error;
  };
  const Case cases[] = {
      {"no input device", [] { return std::unique_ptr<WavFileAudioInput>(new WavFileAudioInput(WavFileAudioInput::withoutDevice())); },
       MicrophoneError::noInput()},
      {"a format without channels",
       [] { return std::make_unique<WavFileAudioInput>(WavFile{48000, 0, {}}); }, MicrophoneError::noInput()},
      {"a format without a rate", [] { return std::make_unique<WavFileAudioInput>(WavFile{0, 1, {}}); },
       MicrophoneError::noInput()},
      {"the sound server refuses",
       [] {
         auto input = std::make_unique<WavFileAudioInput>(constantAudio(16000, 1, 1));
         input->startFailure = "The microphone could not be opened.";
         return input;
       },
       MicrophoneError::audioSystem("The microphone could not be opened.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto input = c.input();
    MicrophoneAudioSource source(*input, scheduler);
    EXPECT_EQ(source.start(countFirstBuffer()), std::unexpected(c.error));
    EXPECT_FALSE(input->isRunning());
    EXPECT_TRUE(source.stop().empty());
  }
  EXPECT_EQ(MicrophoneError::noInput().description(), "No microphone input is available.");
}

TEST_F(MicrophoneAudioSourceTest, BuffersFromTheAudioThreadAllArrive) {
  WavFileAudioInput input(constantAudio(16000, 1, 3));
  MicrophoneAudioSource source(input, scheduler);
  ASSERT_TRUE(source.start(countFirstBuffer()));
  std::thread audioThread([&] { input.deliverAll(); });
  audioThread.join();
  EXPECT_EQ(source.stop().size(), 48000u);
  EXPECT_TRUE(scheduler.pumpUntil([&] { return firstBuffers == 1; }));
}

}  // namespace
}  // namespace wf
