// Dictation's speed: the recogniser's real-time factor (processing time
// divided by the audio's length; below 1 is faster than speech) on
// sentences spoken by flite, and the time from the dictate key's release
// to the text being typed, through the controller, the microphone source's
// resampling, the model store and the recognizer process.
//
// With the tiny test model by default (it proves the road, not the speed of
// real recognition); with the real model when WRENFOLD_PARAKEET_DIR names
// its folder.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/caret/caret_state_model.h"
#include "app/dictation/child_process_recognizer.h"
#include "app/dictation/dictation_controller.h"
#include "app/dictation/dictation_model_store.h"
#include "app/dictation/dictation_model_texts.h"
#include "app/dictation/microphone_audio_source.h"
#include "app/dictation/recognizer_deadlines.h"
#include "app/dictation/testing/fake_model_downloader.h"
#include "app/dictation/testing/spoken_sentences.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/fake/wav_file_audio_input.h"
#include "platform/posix/thread_queues.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

std::string modelFolder() {
  const char* real = std::getenv("WRENFOLD_PARAKEET_DIR");
  return real && *real ? real : WF_TINY_MODEL_DIR;
}

// About `seconds` of speech: test sentences one after the other.
std::vector<float> speech(double seconds, const std::string& folder) {
  std::vector<float> samples;
  while (samples.size() < seconds * 16000) {
    for (const auto& text : test::testSentences()) {
      if (auto spoken = test::speak(text, folder)) samples.insert(samples.end(), spoken->samples.begin(), spoken->samples.end());
      if (samples.size() >= seconds * 16000) break;
    }
    if (samples.empty()) samples.assign(static_cast<std::size_t>(seconds * 16000), 0.0f);
  }
  samples.resize(static_cast<std::size_t>(seconds * 16000));
  return samples;
}

// Loading the model into a new recognizer process, which the first
// recording after launch (or after a hung process was stopped) waits for,
// beside the deadline after which the model store gives up on a load.
// Where the real model is not at hand, WRENFOLD_PARAKEET_DIR may name a
// model of its size (scripts/make-sized-transducer.py); the figures behind
// the deadline were taken on two cores (taskset -c 0,1).
void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    auto recognizer = ChildProcessRecognizer::start(WF_RECOGNIZER_PROGRAM, modelFolder());
    if (!recognizer) {
      state.SkipWithError(recognizer.error().reason.c_str());
      return;
    }
    state.PauseTiming();
    recognizer->reset();
    state.ResumeTiming();
  }
  state.counters["deadline_s"] = recognizerLoadDeadlineSeconds;
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Recognize(benchmark::State& state) {
  test::TempDir dir;
  const double seconds = static_cast<double>(state.range(0));
  const std::vector<float> samples = speech(seconds, dir.path());
  auto recognizer = ChildProcessRecognizer::start(WF_RECOGNIZER_PROGRAM, modelFolder());
  if (!recognizer) {
    state.SkipWithError(recognizer.error().reason.c_str());
    return;
  }
  double processing = 0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    auto text = (*recognizer)->recognize(samples, {}, {});
    processing += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    benchmark::DoNotOptimize(text);
  }
  state.counters["real_time_factor"] = processing / (seconds * static_cast<double>(state.iterations()));
  state.counters["deadline_s"] = recognitionDeadlineSeconds(samples.size(), false);
}
BENCHMARK(BM_Recognize)->Arg(3)->Arg(10)->Arg(120)->Unit(benchmark::kMillisecond)->UseRealTime();

// The key's release to the typed text, for a recording of `range(0)`
// seconds, with the recognizer already prepared (as it is after the first
// use, or while the user speaks).
void BM_KeyReleaseToText(benchmark::State& state) {
  test::TempDir dir;
  const std::string models = dir.mkdir("Models");
  ::symlink(modelFolder().c_str(), (models + "/" + std::string(modelFolderName)).c_str());
  ModelManifest manifest;
  for (const char* name : {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"}) {
    struct stat st;
    ::stat((modelFolder() + "/" + name).c_str(), &st);
    manifest.files.push_back({name, st.st_size});
  }

  ManualScheduler scheduler;
  ThreadQueues background;
  FakeWorkspace workspace;
  CaretStateModel caret{{scheduler, scheduler, workspace}};
  InMemoryUserDefaults defaults;
  defaults.setBoolean("dictationEnabled", true);
  test::FakeModelDownloader downloader;
  ChildProcessRecognizerLoader recognizers(WF_RECOGNIZER_PROGRAM);
  DictationModelStore model(models, {scheduler, background, downloader, recognizers, FileWriteOps::system()}, {},
                            manifest);
  // A 48 kHz microphone, so the resampling is part of the road.
  std::vector<float> spoken = speech(static_cast<double>(state.range(0)), dir.path());
  WavFile recording{48000, 1, {}};
  for (float sample : spoken) recording.samples.insert(recording.samples.end(), 3, sample);
  WavFileAudioInput microphone(recording);
  MicrophoneAudioSource source(microphone, scheduler);
  std::string typed;
  DictationController controller({model, source, caret, defaults, scheduler, scheduler}, true,
                                 {.microphoneAccess = [] { return MicrophoneAccess::authorized; },
                                  .requestMicrophoneAccess = [] {},
                                  .showMicrophoneDenied = [] {},
                                  .openSettings = [] {},
                                  .insert = [&](std::string_view text) { typed = text; },
                                  .report = [&](std::string_view text) { typed = "report: " + std::string(text); }});
  model.prepare();
  if (!scheduler.pumpUntil([&] { return model.status() != DictationModelStatus::preparing(); }) ||
      model.status() != DictationModelStatus::ready()) {
    state.SkipWithError(model.status().text().c_str());
    return;
  }

  for (auto _ : state) {
    state.PauseTiming();
    typed.clear();
    PushToTalk value = controller.pushToTalk();
    controller.handle(value.press(49));
    controller.setPushToTalk(value);
    scheduler.runUntilIdle();
    microphone.deliverAll();
    scheduler.advance(static_cast<double>(state.range(0)));
    state.ResumeTiming();
    controller.keyReleased(49);
    scheduler.pumpUntil([&] { return !typed.empty(); });
  }
  state.SetLabel(typed.substr(0, 40));
}
BENCHMARK(BM_KeyReleaseToText)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
