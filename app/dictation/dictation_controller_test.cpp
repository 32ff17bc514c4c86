/*
 * Runs the controller against fake audio, model and defaults, with one manual scheduler serving as
 * both main queue and clock. Nothing queued happens until a test runs the scheduler, which lets
 * tests place events between a key press and the step it causes. The fixture's helpers act as the
 * key interceptor: they change a copy of the push-to-talk state, store it, queue the action and
 * drain the queue. Results are read from the fakes' counters, the caret and the list of callback
 * texts.
 */
#include "app/dictation/dictation_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dictation/testing/fake_audio_source.h"
#include "app/dictation/testing/fake_speech_model.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

using Action = PushToTalkAction;
// What the tests rely on is that these two codes differ.
constexpr std::uint16_t kSpace = 49;
constexpr std::uint16_t kOther = 1;

class DictationControllerTest : public ::testing::Test {
 protected:
  // The controller reads the switch when it is built, so this has to be stored before make runs.
  DictationControllerTest() { defaults.setBoolean("dictationEnabled", true); }

  DictationController& make(bool supported = true) {
    // Tests that call make again replace the controller while the fakes and the clock carry on.
    // The callbacks read access at the time of the call, so a test can change it after make.
    controller = std::make_unique<DictationController>(
        DictationController::Services{model, audio, caret, defaults, scheduler, scheduler}, supported,
        DictationController::Callbacks{
            .microphoneAccess = [this] { return access; },
            .requestMicrophoneAccess = [this] { calls.push_back("request access"); },
            .showMicrophoneDenied = [this] { calls.push_back("denied alert"); },
            .openSettings = [this] { calls.push_back("open settings"); },
            .insert = [this](std::string_view text) { calls.push_back("insert " + std::string(text)); },
            .report = [this](std::string_view text) { calls.push_back("report " + std::string(text)); },
        });
    return *controller;
  }

  // What the key interceptor does for a dictate key-down, then the queued
  // steps.
  void pressDictateKey(std::uint16_t key = kSpace) {
    PushToTalk value = controller->pushToTalk();
    const Action action = value.press(key);
    controller->setPushToTalk(value);
    controller->handle(action);
    scheduler.runUntilIdle();
  }
  void releaseDictateKey(std::uint16_t key = kSpace) {
    controller->keyReleased(key);
    scheduler.runUntilIdle();
  }
  // Escape with the Vetch key held.
  Action escape() {
    // With a recording running this gives discard, otherwise none. The action is returned so that
    // a test can tell the two apart.
    PushToTalk value = controller->pushToTalk();
    const Action action = value.cancel();
    controller->setPushToTalk(value);
    controller->handle(action);
    scheduler.runUntilIdle();
    return action;
  }
  void startRecording() {
    pressDictateKey();
    ASSERT_TRUE(controller->pushToTalk().isRecording());
  }

  // Shared by the caret and the controller, and declared before both because they hold references
  // to it.
  ManualScheduler scheduler{Date{770'000'000}};
  FakeWorkspace workspace;
  CaretStateModel caret{{scheduler, scheduler, workspace}};
  InMemoryUserDefaults defaults;
  test::FakeSpeechModel model;
  test::FakeAudioSource audio;
  MicrophoneAccess access = MicrophoneAccess::authorized;
  std::vector<std::string> calls;
  // Declared last so that it is destroyed first, while the services it refers to still exist.
  std::unique_ptr<DictationController> controller;
};

TEST_F(DictationControllerTest, AHoldRecordsAndTheReleaseTypesTheTranscript) {
  make();
  pressDictateKey();
  // The clock has not moved yet, so the recording began at steady second 0.0.
  EXPECT_EQ(controller->pushToTalk(), (PushToTalk{0.0, kSpace}));
  EXPECT_EQ(audio.starts, 1);
  EXPECT_EQ(model.prepares, 1);
  // An opened microphone is not enough; the caret shows listening once the first buffer has come.
  EXPECT_FALSE(caret.isListening());

  audio.firstBuffer();
  scheduler.runUntilIdle();
  EXPECT_TRUE(caret.isListening());

  // What the fake hands over when stopped, so it must be set before the release.
  audio.recording = {0.1f, 0.2f};
  scheduler.advance(2);
  releaseDictateKey();
  EXPECT_EQ(controller->pushToTalk(), PushToTalk{});
  EXPECT_FALSE(caret.isListening());
  ASSERT_EQ(model.requests.size(), 1u);
  EXPECT_EQ(model.requests.front().samples, (std::vector<float>{0.1f, 0.2f}));
  // The job stays open until the model answers.
  EXPECT_EQ(caret.activeJobs(), 1);

  model.answer("hello there");
  EXPECT_EQ(calls, (std::vector<std::string>{"insert hello there"}));
  EXPECT_EQ(caret.activeJobs(), 0);
}

// Each way a running recording ends, with the state it leaves and whether
// the recording is transcribed or dropped.
TEST_F(DictationControllerTest, EndingARecording) {
  // In `after`, a start time only says that the recording still runs; its value is replaced before
  // comparing.
  struct Case {
    const char* name;
    double heldFor;
    std::function<void(DictationController&)> end;
    PushToTalk after;
    bool transcribed;
  };
  // The first two rows sit on either side of the minimum hold: 0.3 seconds is transcribed, 0.29 is
  // dropped.
  const Case cases[] = {
      {"the key's release after the minimum hold", 0.3, [](DictationController& c) { c.keyReleased(kSpace); },
       PushToTalk{}, true},
      {"the key's release just under the minimum hold", 0.29,
       [](DictationController& c) { c.keyReleased(kSpace); }, PushToTalk{}, false},
      {"the Vetch key's release keeps the held key", 1, [](DictationController& c) { c.vetchKeyReleased(); },
       PushToTalk{std::nullopt, kSpace}, true},
      {"a quick Vetch key release discards", 0.1, [](DictationController& c) { c.vetchKeyReleased(); },
       PushToTalk{std::nullopt, kSpace}, false},
      {"the interceptor's reset forgets the key", 1, [](DictationController& c) { c.endHold(); }, PushToTalk{},
       true},
      {"another key's release changes nothing", 1, [](DictationController& c) { c.keyReleased(kOther); },
       PushToTalk{0.0, kSpace}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The model fake is shared by all rows, so the previous row's request would otherwise be
    // counted again.
    model.requests.clear();
    audio = {};
    make();
    startRecording();
    const double since = *controller->pushToTalk().recordingSince;
    audio.recording = {0.5f};
    scheduler.advance(c.heldFor);
    c.end(*controller);
    scheduler.runUntilIdle();
    PushToTalk expected = c.after;
    // The clock runs on from row to row: the last one starts at about 0.3 + 0.29 + 1 + 0.1 + 1 =
    // 2.69 seconds, not at 0.
    if (expected.recordingSince) expected.recordingSince = since;
    EXPECT_EQ(controller->pushToTalk(), expected);
    EXPECT_EQ(model.requests.size(), c.transcribed ? 1u : 0u);
    // The row that keeps recording is not transcribed, yet nothing was cancelled either, so the
    // count below would not fit it.
    if (expected.isRecording()) continue;
    EXPECT_EQ(audio.cancels, c.transcribed ? 0 : 1);
    // No transcript is answered here, so any entry would be an unexpected report or prompt.
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(DictationControllerTest, TheLaterKeyUpAfterTheVetchKeyWentUpOnlyForgetsTheKey) {
  make();
  startRecording();
  audio.recording = {0.5f};
  scheduler.advance(1);
  // Ends the recording but leaves the key held, which is the state the later key-up has to cope
  // with.
  controller->vetchKeyReleased();
  scheduler.runUntilIdle();
  ASSERT_EQ(model.requests.size(), 1u);
  releaseDictateKey();
  EXPECT_EQ(controller->pushToTalk(), PushToTalk{});
  EXPECT_EQ(model.requests.size(), 1u);
  // The microphone was ended exactly once, by either route.
  EXPECT_EQ(audio.stops + audio.cancels, 1);
}

TEST_F(DictationControllerTest, TheTimeLimitFinishesTheRecordingAndTheKeyUpOnlyForgetsTheKey) {
  make();
  startRecording();
  audio.recording = {0.5f};
  // One millisecond short of the 120-second limit; the next advance reaches it exactly.
  scheduler.advance(119.999);
  EXPECT_TRUE(controller->pushToTalk().isRecording());
  scheduler.advance(0.001);
  // The limit clears the start time only. The key is still physically down, so it stays held until
  // its release.
  EXPECT_EQ(controller->pushToTalk(), (PushToTalk{std::nullopt, kSpace}));
  EXPECT_EQ(model.requests.size(), 1u);
  releaseDictateKey();
  EXPECT_EQ(controller->pushToTalk(), PushToTalk{});
  EXPECT_EQ(model.requests.size(), 1u);
}

TEST_F(DictationControllerTest, AnEndedRecordingLeavesNoTimeLimitBehind) {
  make();
  startRecording();
  audio.recording = {0.5f};
  scheduler.advance(1);
  releaseDictateKey();
  // The second recording begins at second 1, so its own limit falls at second 121.
  pressDictateKey();
  // The clock now reads 120.5, past the first limit and before the second. The next advance takes
  // it to 121.5, where the second must have ended.
  scheduler.advance(119.5);
  // The first recording's limit (due at 120 s) must not end the second.
  EXPECT_TRUE(controller->pushToTalk().isRecording());
  scheduler.advance(1);
  EXPECT_FALSE(controller->pushToTalk().isRecording());
}

TEST_F(DictationControllerTest, EscapeDiscardsARecordingAndIsLeftAloneOtherwise) {
  make();
  // Nothing is recording, so there is nothing to cancel and no step is queued.
  EXPECT_EQ(escape(), Action::none);
  startRecording();
  audio.recording = {0.5f};
  scheduler.advance(5);
  EXPECT_EQ(escape(), Action::discard);
  // Escape drops the audio but not the key, so the release that follows only forgets it.
  EXPECT_EQ(controller->pushToTalk(), (PushToTalk{std::nullopt, kSpace}));
  EXPECT_EQ(audio.cancels, 1);
  EXPECT_TRUE(model.requests.empty());
  releaseDictateKey();
  EXPECT_EQ(controller->pushToTalk(), PushToTalk{});
  EXPECT_TRUE(model.requests.empty());
}

TEST_F(DictationControllerTest, SwitchingTheSystemOffMidRecordingDiscardsIt) {
  make();
  startRecording();
  scheduler.advance(5);
  // What the application does when the user switches the system off.
  PushToTalk value = controller->pushToTalk();
  // Unlike Escape, this forgets the key too, so no key-up is needed to get back to the empty
  // state.
  value.heldKey.reset();
  const Action action = value.cancel();
  controller->setPushToTalk(value);
  controller->handle(action);
  scheduler.runUntilIdle();
  EXPECT_EQ(controller->pushToTalk(), PushToTalk{});
  EXPECT_EQ(audio.cancels, 1);
  EXPECT_TRUE(model.requests.empty());
}

TEST_F(DictationControllerTest, ASecondPressWhileHeldOrRecordingDoesNothing) {
  make();
  // A refused press still marks the key as held. That gives the first half a held key without a
  // recording.
  access = MicrophoneAccess::denied;
  pressDictateKey();
  // Drops the first press's alert, so that an entry found below must come from the second press.
  calls.clear();
  pressDictateKey(kOther);
  EXPECT_EQ(controller->pushToTalk(), (PushToTalk{std::nullopt, kSpace}));
  EXPECT_TRUE(calls.empty());

  releaseDictateKey();
  access = MicrophoneAccess::authorized;
  startRecording();
  pressDictateKey(kOther);
  // One start in the whole test: the denied press opened no microphone, and the second key did not
  // restart the running recording.
  EXPECT_EQ(audio.starts, 1);
  EXPECT_EQ(controller->pushToTalk().heldKey, kSpace);
}

// What the dictate key's press leads to, by what stands in the way.
TEST_F(DictationControllerTest, WhetherAPressStartsARecording) {
  struct Case {
    const char* name;
    bool supported;
    bool enabled;
    DictationModelStatus status;
    MicrophoneAccess access;
    bool records;
    std::vector<std::string> calls;
  };
  using S = DictationModelStatus;
  const auto yes = MicrophoneAccess::authorized;
  // The unsupported row also has the microphone denied: the missing alert shows that support is
  // checked before anything else.
  const Case cases[] = {
      {"everything in place", true, true, S::ready(), yes, true, {}},
      {"the recognizer still preparing", true, true, S::preparing(), yes, true, {}},
      {"an unsupported computer does nothing at all", false, true, S::ready(), MicrophoneAccess::denied, false,
       {}},
      {"dictation switched off", true, false, S::ready(), yes, false, {"open settings"}},
      {"no model", true, true, S::notDownloaded(), yes, false, {"open settings"}},
      {"a failed model", true, true, S::failed("x"), yes, false, {"open settings"}},
      {"a model downloading", true, true, S::downloading(0.4), yes, false, {"open settings"}},
      {"the microphone not asked for yet", true, true, S::ready(), MicrophoneAccess::notDetermined, false,
       {"request access"}},
      {"no usable microphone", true, true, S::ready(), MicrophoneAccess::denied, false, {"denied alert"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    audio = {};
    // Stored before make, since a controller takes the switch from the defaults at creation.
    defaults.setBoolean("dictationEnabled", c.enabled);
    model.currentStatus = c.status;
    access = c.access;
    make(c.supported);
    pressDictateKey();
    EXPECT_EQ(controller->pushToTalk().isRecording(), c.records);
    EXPECT_EQ(audio.starts, c.records ? 1 : 0);
    EXPECT_EQ(calls, c.calls);
    releaseDictateKey();
    EXPECT_EQ(controller->pushToTalk(), PushToTalk{});
    // The release adds no callback, even where a recording ran: a hold of 0 seconds is under the
    // minimum, so it is discarded without a transcript or a report.
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(caret.state(), CaretState::idle);
  }
}

TEST_F(DictationControllerTest, AKeyReleasedBeforeTheBeginStepRanStartsNothing) {
  make();
  PushToTalk value;
  // Queues begin before the new state is stored. That works because the step reads the state when
  // it runs, not when it is queued.
  controller->handle(value.press(kSpace));
  controller->setPushToTalk(value);
  // Press and release both happen before the queue runs, so begin finds no held key and stops
  // there.
  controller->keyReleased(kSpace);
  scheduler.runUntilIdle();
  EXPECT_EQ(controller->pushToTalk(), PushToTalk{});
  EXPECT_EQ(audio.starts, 0);
}

TEST_F(DictationControllerTest, AMicrophoneThatCannotStartIsReportedAndTheKeyStaysHeld) {
  make();
  audio.startFailure = MicrophoneError::noInput();
  pressDictateKey();
  EXPECT_EQ(controller->pushToTalk(), (PushToTalk{std::nullopt, kSpace}));
  EXPECT_EQ(calls, (std::vector<std::string>{"report Microphone unavailable"}));
  // A start that failed must not leave a time limit waiting.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  releaseDictateKey();
  EXPECT_EQ(controller->pushToTalk(), PushToTalk{});
  // Still the one report: the key-up has no recording to end.
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DictationControllerTest, ARecordingWithoutSamplesEndsSilently) {
  make();
  startRecording();
  audio.firstBuffer();
  scheduler.runUntilIdle();
  // Long enough to finish rather than discard, so the silence comes from the empty samples; the
  // fake was given none.
  scheduler.advance(1);
  releaseDictateKey();
  EXPECT_FALSE(caret.isListening());
  EXPECT_TRUE(model.requests.empty());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(caret.activeJobs(), 0);
}

TEST_F(DictationControllerTest, AFirstBufferAfterTheRecordingEndedDoesNotShowListening) {
  make();
  startRecording();
  // Under the minimum hold, so the release discards the recording.
  scheduler.advance(0.1);
  releaseDictateKey();
  // Reaches the controller with no recording running, where it has to be ignored.
  audio.firstBuffer();
  scheduler.runUntilIdle();
  EXPECT_FALSE(caret.isListening());
}

// What the user sees for each outcome of a transcription.
TEST_F(DictationControllerTest, TranscriptOutcomes) {
  struct Case {
    const char* name;
    std::expected<std::string, DictationModelError> result;
    std::vector<std::string> calls;
  };
  // The rows cover deliverTranscript's three branches. Whitespace counts as no speech, and both
  // kinds of error give the same fixed message, whatever reason they carry.
  const Case cases[] = {
      {"a text is typed", "Meet me at noon.", {"insert Meet me at noon."}},
      {"an empty text", "", {"report No speech heard"}},
      {"spaces and newlines only", " \n ", {"report No speech heard"}},
      {"no recognizer", std::unexpected(DictationModelError::notDownloaded()), {"report Dictation failed"}},
      {"a recognizer failure hides its own text",
       std::unexpected(DictationModelError::recognizer("The recognizer stopped.")),
       {"report Dictation failed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    make();
    startRecording();
    audio.recording = {0.5f};
    scheduler.advance(1);
    releaseDictateKey();
    ASSERT_EQ(caret.activeJobs(), 1);
    // The answer reaches the controller during this call, so the callbacks can be checked without
    // running the queue.
    model.answer(c.result);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(caret.activeJobs(), 0);
  }
}

TEST_F(DictationControllerTest, ALateTranscriptNeverTakesTheJobCountBelowZero) {
  make();
  startRecording();
  audio.recording = {0.5f};
  scheduler.advance(1);
  releaseDictateKey();
  // Takes the count from 1 to 0. The transcript then ends a job that is no longer there, and the
  // count must stay at 0 while the text is still typed.
  caret.endWork();  // the jobs were reset meanwhile
  model.answer("late");
  EXPECT_EQ(caret.activeJobs(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"insert late"}));
}

TEST_F(DictationControllerTest, CallbacksArrivingAfterTheControllerIsGoneDoNothing) {
  make();
  startRecording();
  audio.recording = {0.5f};
  scheduler.advance(1);
  releaseDictateKey();
  auto firstBuffer = audio.firstBuffer;
  // From here the transcript and the first-buffer callback hold only a weak tie to the controller;
  // each must find it gone and do nothing.
  controller.reset();
  model.answer("too late");
  firstBuffer();
  // Goes well past the 120-second limit, to show that no timer acts for the destroyed controller.
  scheduler.advance(200);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(caret.isListening());
}

TEST_F(DictationControllerTest, TheSwitchIsReadStoredAndSwitchingOffUnloadsTheModel) {
  // Undoes the fixture's stored value: a switch that was never stored counts as off.
  defaults.remove("dictationEnabled");
  make();
  EXPECT_FALSE(controller->isEnabled());
  std::vector<bool> seen;
  auto subscription = controller->observeEnabled([&](const bool& on) { seen.push_back(on); });
  controller->setEnabled(true);
  EXPECT_EQ(defaults.boolean("dictationEnabled"), true);
  EXPECT_EQ(model.unloads, 0);
  controller->setEnabled(false);
  EXPECT_EQ(defaults.boolean("dictationEnabled"), false);
  EXPECT_EQ(model.unloads, 1);
  // The first false is the current value, delivered on subscribing; the other two are the changes.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

  defaults.setBoolean("dictationEnabled", true);
  // A fresh controller shows that the stored value is what carries over.
  make();
  EXPECT_TRUE(controller->isEnabled());
}

TEST_F(DictationControllerTest, TheRecordingWatcherHearsEachChange) {
  make();
  std::vector<bool> changes;
  controller->setOnRecordingChange([&](bool recording) { changes.push_back(recording); });
  startRecording();
  audio.recording = {0.5f};
  scheduler.advance(1);
  controller->vetchKeyReleased();
  releaseDictateKey();
  // The key-up after the Vetch key's release changes only the held key, so there is no third
  // entry.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace wf
