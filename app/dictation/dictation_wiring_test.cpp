/*
 * Runs the real wiring, store, controller and microphone source over fakes for time, queues,
 * downloads, recognition and sound. Each action appends a line to `seen`, so a test can check both
 * what the user would notice and in which order. Nothing queued runs until a test drives the
 * scheduler and the background queues, which hold() does for one whole key press. The last test
 * stands apart and starts real processes.
 */
#include "app/dictation/dictation_wiring.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/dictation/dictation_support.h"
#include "app/dictation/testing/fake_model_downloader.h"
#include "app/dictation/testing/fake_recognizer_loader.h"
#include "platform/fake/fake_background_queues.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/fake/wav_file_audio_input.h"
#include "platform/posix/posix_process_runner.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

constexpr std::uint16_t kSpace = 49;

class DictationWiringTest : public ::testing::Test {
 protected:
  // The switch is stored before any wiring exists, because the controller test expects it to be on
  // from the start.
  DictationWiringTest() { defaults.setBoolean("dictationEnabled", true); }

  // May be called again within a test: the new wiring is built first, then the assignment destroys
  // the old one. `input` is kept by reference and must outlive the wiring.
  DictationWiring& make(AudioInput& input) {
    wiring = std::make_unique<DictationWiring>(
        DictationWiring::Services{scheduler, scheduler, background, defaults, caret, input, downloader, loader,
                                  FileWriteOps::system()},
        DictationWiring::Actions{
            .insertText = [this](std::string_view text) { seen.push_back("typed " + std::string(text)); },
            .showFeedback = [this](const CaretFeedback& f) { seen.push_back("feedback " + f.text()); },
            .openDictationSettings = [this] { seen.push_back("settings"); },
            .showMicrophoneDenied = [this] { seen.push_back("denied alert"); },
        },
        true, DictationWiring::modelsDirectory(dir.path()));
    return *wiring;
  }
  // The model's four files at their exact sizes (sparse, so nothing is
  // really written).
  void placeModel() {
    // The path must match modelsDirectory() over the same temporary folder plus the model's folder
    // name, or the store would look elsewhere.
    const std::string folder = dir.mkdir("Wrenfold/Models/parakeet-tdt-0.6b-v3");
    for (const auto& file : ModelManifest::parakeet().files) {
      const int fd = ::open((folder + "/" + file.name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      // Extending an empty file sets its size without writing data. A failed assertion here leaves
      // only this helper, not the calling test.
      ASSERT_EQ(::ftruncate(fd, file.size), 0);
      ::close(fd);
    }
  }
  // Plays one press and release: press, start, sound, wait, release, then all the work that
  // follows. It needs make() to have run.
  void hold(double seconds, WavFileAudioInput& input) {
    DictationController& controller = wiring->dictation();
    PushToTalk value = controller.pushToTalk();
    controller.handle(value.press(kSpace));
    // press() acted on a copy, so the changed value is handed back before the key is released.
    controller.setPushToTalk(value);
    scheduler.runUntilIdle();
    input.deliverAll();
    scheduler.advance(seconds);
    controller.keyReleased(kSpace);
    // Work on one queue may post to the other, so both are drained until a pass in which neither
    // had anything to do. The sum runs both calls on every pass.
    while (background.drainAll() + scheduler.runUntilIdle() > 0) {
    }
  }

  test::TempDir dir;
  ManualScheduler scheduler;
  FakeWorkspace workspace;
  CaretStateModel caret{{scheduler, scheduler, workspace}};
  FakeBackgroundQueues background;
  InMemoryUserDefaults defaults;
  test::FakeModelDownloader downloader;
  test::FakeRecognizerLoader loader;
  // One second of constant sound: 16,000 mono samples at 16,000 a second.
  WavFileAudioInput microphone{WavFile{16000, 1, std::vector<float>(16000, 0.2f)}};
  std::vector<std::string> seen;
  // Declared last and so destroyed first, while the fakes it refers to still exist.
  std::unique_ptr<DictationWiring> wiring;
};

TEST_F(DictationWiringTest, AHeldKeyTypesWhatTheRecognizerHeard) {
  // The files are placed before the wiring is made, since the status is expected to be ready at
  // once.
  placeModel();
  loader.transcript = "Hello from the microphone.";
  make(microphone);
  EXPECT_EQ(wiring->dictationModel().status(), DictationModelStatus::ready());
  hold(1.5, microphone);
  EXPECT_EQ(seen, std::vector<std::string>{"typed Hello from the microphone."});
  ASSERT_EQ(loader.recognized.size(), 1u);
  // The key is held for 1.5 seconds, but the input holds one second of sound, so 16,000 samples
  // arrive.
  EXPECT_EQ(loader.recognized[0].size(), 16000u);
  EXPECT_EQ(loader.loadedFolders, std::vector<std::string>{dir / "Wrenfold/Models/parakeet-tdt-0.6b-v3"});
  EXPECT_EQ(caret.activeJobs(), 0);
}

TEST_F(DictationWiringTest, TheControllerIsMadeOnceWithTheStoredSwitch) {
  make(microphone);
  DictationController& first = wiring->dictation();
  EXPECT_EQ(&wiring->dictation(), &first);
  EXPECT_TRUE(first.isEnabled());
  EXPECT_TRUE(first.isSupported());
  EXPECT_TRUE(wiring->includeDictation());
}

TEST_F(DictationWiringTest, WithoutAnInputDeviceTheMicrophoneCountsAsDenied) {
  placeModel();
  WavFileAudioInput none = WavFileAudioInput::withoutDevice();
  make(none);
  EXPECT_EQ(wiring->currentMicrophoneAccess(), MicrophoneAccess::denied);
  // This wiring listens to `none`; the microphone passed here only gives hold() something to
  // deliver. The press ends in the alert and no text is typed.
  hold(1, microphone);
  EXPECT_EQ(seen, std::vector<std::string>{"denied alert"});

  // Also replaces the wiring that refers to the local `none` before that goes out of scope.
  make(microphone);
  EXPECT_EQ(wiring->currentMicrophoneAccess(), MicrophoneAccess::authorized);
}

TEST_F(DictationWiringTest, AFailureReportShowsCaretsFailureAndTheText) {
  make(microphone);
  wiring->reportDictationError("No speech heard");
  // Manual time has not moved since the report, so the two times are exactly equal.
  EXPECT_EQ(caret.lastFailure(), scheduler.now());
  EXPECT_EQ(caret.state(), CaretState::oops);
  EXPECT_EQ(seen, std::vector<std::string>{"feedback No speech heard"});
}

TEST_F(DictationWiringTest, EachChangeIntoAFailedModelIsReportedOnce) {
  make(microphone);
  DictationModelStore& model = wiring->dictationModel();
  // Both attempts fail with the same reason and are still reported twice, because the download
  // between them changes the status.
  for (int attempt = 0; attempt < 2; ++attempt) {
    model.download();
    downloader.calls.back().progress(0.2);
    downloader.calls.back().completion(std::unexpected(ModelDownloadError{"The download stalled."}));
    scheduler.runUntilIdle();
  }
  // A failure applied to a model that has already failed adds no third report.
  model.apply(DictationModelEvent::failed("ignored while failed"));
  EXPECT_EQ(seen, (std::vector<std::string>{"feedback Model download failed", "feedback Model download failed"}));
}

TEST(DictationSupportTest, OnlyThePinnedRecognizerCounts) {
  PosixProcessRunner runner;
  EXPECT_FALSE(isDictationSupported(runner, "/nonexistent/wrenfold-recognizer"));
  // This program starts and succeeds, so it is its output that must be turned down.
  EXPECT_FALSE(isDictationSupported(runner, "/bin/echo"));
#ifdef WF_RECOGNIZER_PROGRAM
  EXPECT_TRUE(isDictationSupported(runner, WF_RECOGNIZER_PROGRAM));
#endif
  EXPECT_TRUE(recognizerProgramBesideExecutable().ends_with("/wrenfold-recognizer"));
}

}  // namespace
}  // namespace wf
