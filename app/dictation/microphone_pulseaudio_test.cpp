// Records through Qt Multimedia from a private PulseAudio whose default
// microphone is a FIFO this test writes to: a tone of exactly 2 s at 48 kHz
// must come out of the microphone source as 2 s at 16 kHz.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/dictation/microphone_audio_source.h"
#include "platform/child_process.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/linux/qt_audio_input.h"
#include "tests/support/file_checks.h"
#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

constexpr int fifoRate = 48000;
constexpr int toneFrames = 2 * fifoRate;

// Sets the flag and joins the thread however the test leaves.
class Joined {
 public:
  Joined(std::atomic<bool>& finished, std::thread& thread) : finished_(finished), thread_(thread) {}
  ~Joined() {
    finished_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool>& finished_;
  std::thread& thread_;
};

// Passes the input on and watches what arrives: how many frames, and how
// many since the tone was last heard.
class WatchedInput final : public AudioInput {
 public:
  explicit WatchedInput(AudioInput& inner) : inner_(inner) {}
  std::optional<AudioInputFormat> defaultInputFormat() override { return inner_.defaultInputFormat(); }
  std::expected<void, AudioInputError> start(AudioInputFormat format, int frames, Buffer buffer) override {
    channels_ = static_cast<std::size_t>(format.channelCount);
    return inner_.start(format, frames, [this, buffer = std::move(buffer)](std::span<const float> samples) {
      for (std::size_t i = 0; i < samples.size(); i += channels_) {
        ++frames_;
        if (std::abs(samples[i]) > 0.1f) {
          toneHeard_ = true;
          sinceTone_ = 0;
        } else {
          ++sinceTone_;
        }
      }
      buffer(samples);
    });
  }
  void stop() override { inner_.stop(); }

  bool anythingArrived() const { return frames_ > 0; }
  // The tone was heard and has been over for a while.
  bool toneOver() const { return toneHeard_ && sinceTone_ > 9600; }

 private:
  AudioInput& inner_;
  std::size_t channels_ = 1;
  std::atomic<std::size_t> frames_{0};
  std::atomic<bool> toneHeard_{false};
  std::atomic<std::size_t> sinceTone_{0};
};

class PrivatePulseAudio {
 public:
  explicit PrivatePulseAudio(const test::TempDir& dir) : fifo_(dir / "mic"), socket_(dir / "native") {
    ::setenv("HOME", dir.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    ::setenv("PULSE_RUNTIME_PATH", dir.path().c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    auto pid = spawnChild("/usr/bin/pulseaudio",
                          {"-n", "--daemonize=no", "--exit-idle-time=20", "--disable-shm=yes", "--log-level=error",
                           "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket_, "-L",
                           "module-pipe-source source_name=fifo_mic file=" + fifo_ + " format=s16le rate=" +
                               std::to_string(fifoRate) + " channels=1"},
                          {});
    // Should the test die, the server ends by itself once nobody uses it.
    if (pid) pid_ = *pid;
  }
  ~PrivatePulseAudio() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      (void)waitForChild(pid_);
    }
  }
  bool started() const { return pid_ > 0; }
  // The module makes the FIFO itself.
  bool waitUntilListening() {
    return test::turnQtLoopUntil([this] { return test::pathExists(socket_) && test::pathExists(fifo_); });
  }
  const std::string& fifo() const { return fifo_; }

 private:
  std::string fifo_;
  std::string socket_;
  pid_t pid_ = -1;
};

TEST(MicrophonePulseAudioTest, EverySampleOfTheDefaultInputArrivesAt16kHz) {
  test::TempDir dir;
  PrivatePulseAudio pulse(dir);
  ASSERT_TRUE(pulse.started()) << "pulseaudio could not be started";
  ASSERT_TRUE(pulse.waitUntilListening());

  // The FIFO microphone, producing its samples in real time as a device
  // does (the pipe source passes on whatever it is given at once): silence
  // until capture runs, then the tone, then silence until the test is done.
  std::atomic<bool> capturing{false};
  std::atomic<bool> finished{false};
  std::thread microphone([&] {
    const int fd = ::open(pulse.fifo().c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    constexpr int chunkFrames = fifoRate / 100;
    std::vector<std::int16_t> chunk(chunkFrames);
    auto next = std::chrono::steady_clock::now();
    auto play = [&] {
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
      const char* bytes = reinterpret_cast<const char*>(chunk.data());
      std::size_t left = chunk.size() * 2;
      while (left > 0 && !finished) {
        ssize_t n = ::write(fd, bytes, left);
        if (n <= 0) {
          pollfd writable{fd, POLLOUT, 0};
          ::poll(&writable, 1, 100);
          continue;
        }
        bytes += n;
        left -= static_cast<std::size_t>(n);
      }
    };
    while (!capturing && !finished) play();
    for (int frame = 0; frame < toneFrames && !finished;) {
      for (auto& sample : chunk) {
        sample = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 440 * frame / fifoRate));
        ++frame;
      }
      play();
    }
    std::fill(chunk.begin(), chunk.end(), 0);
    while (!finished) play();
    ::close(fd);
  });
  Joined joined(finished, microphone);

  ManualScheduler scheduler;
  QtAudioInput qtInput;
  WatchedInput input(qtInput);
  ASSERT_TRUE(qtInput.defaultInputFormat());
  MicrophoneAudioSource source(input, scheduler);
  auto started = source.start([] {});
  ASSERT_TRUE(started) << started.error().description();
  EXPECT_TRUE(test::turnQtLoopUntil([&] { return input.anythingArrived(); }));
  capturing = true;
  EXPECT_TRUE(test::turnQtLoopUntil([&] { return input.toneOver(); }));
  const std::vector<float> recording = source.stop();
  finished = true;

  std::size_t first = recording.size(), last = 0;
  for (std::size_t i = 0; i < recording.size(); ++i) {
    if (std::abs(recording[i]) > 0.1f) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, last);
  // 2 s of tone at 16 kHz, give or take the part of one period below the
  // threshold at either end.
  EXPECT_NEAR(static_cast<double>(last - first + 1), 32000.0, 40.0);
}

}  // namespace
}  // namespace wf
