// Recognizer processes that hang, under the model store's deadlines: the
// deadlines run on a virtual clock, the processes (small scripts in place
// of wrenfold-recognizer) are real and are really killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dictation/child_process_recognizer.h"
#include "app/dictation/dictation_model_store.h"
#include "app/dictation/dictation_model_texts.h"
#include "app/dictation/recognizer_deadlines.h"
#include "app/dictation/testing/fake_model_downloader.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/posix/thread_queues.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using Results = std::vector<std::expected<std::string, DictationModelError>>;

// The state letter of a process in /proc ('T' when stopped), or none when
// it is gone.
std::optional<char> processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  const auto end = line.rfind(')');
  if (end == std::string::npos || end + 2 >= line.size()) return std::nullopt;
  return line[end + 2];
}

// Gone and reaped: not even a zombie any more.
bool isGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

class RecognizerDeadlineTest : public ::testing::Test {
 protected:
  // A store whose recognizer process is a shell script: it notes its
  // process id in the model folder's "pids", then runs `body`.
  void make(const std::string& body) {
    const std::string script =
        dir.write("recognizer.sh", "#!/bin/sh\necho $$ >> \"$1/pids\"\n" + body + "\n");
    ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
    dir.write("Models/parakeet-tdt-0.6b-v3/model.bin", "abc");
    ASSERT_EQ(script, scriptPath);
    store = std::make_unique<DictationModelStore>(
        dir / "Models", DictationModelStore::Services{scheduler, queues, downloader, loader, files},
        [] { return std::optional<std::int64_t>(); },
        ModelManifest{"https://models.invalid/", {{"model.bin", 3}}});
    ASSERT_EQ(store->status(), DictationModelStatus::ready());
  }

  std::shared_ptr<Results> transcribe() {
    auto results = std::make_shared<Results>();
    store->transcribe(std::vector<float>(16000), [results](auto result) { results->push_back(std::move(result)); });
    return results;
  }

  // Waits until the script has started `count` times and its last process
  // shows `state`; that process's id.
  pid_t waitForProcess(std::size_t count, char state) {
    std::vector<pid_t> pids;
    const bool started = scheduler.pumpUntil([&] {
      pids.clear();
      std::ifstream file(store->modelFolder() + "/pids");
      for (pid_t pid; file >> pid;) pids.push_back(pid);
      return pids.size() == count && processState(pids.back()) == state;
    });
    EXPECT_TRUE(started) << "the recognizer process did not start and hang";
    return started ? pids.back() : -1;
  }

  test::TempDir dir;
  ManualScheduler scheduler;
  const std::string scriptPath = dir / "recognizer.sh";
  // One for every store a test makes, and made before the pool: a load
  // stopped at its deadline may still be returning through it on a pool
  // thread when the test makes its next store, until the pool is joined.
  ChildProcessRecognizerLoader loader{scriptPath};
  ThreadQueues queues;
  test::FakeModelDownloader downloader;
  FileWriteOps files;
  std::unique_ptr<DictationModelStore> store;
};

// A process that hangs while loading, stopped or just silent, would leave
// the model preparing for good. At the deadline the model fails with the
// way out, and the process is killed.
TEST_F(RecognizerDeadlineTest, AProcessThatHangsWhileLoadingFailsTheModelAndIsKilled) {
  struct Case {
    const char* name;
    const char* hang;
    // What the process shows in /proc once it hangs.
    char state;
  };
  const Case cases[] = {
      {"a process that stops itself", "kill -STOP $$", 'T'},
      {"a process that never answers", "exec cat >/dev/null", 'S'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make(c.hang);
    auto results = transcribe();
    const pid_t pid = waitForProcess(1, c.state);
    EXPECT_EQ(store->status(), DictationModelStatus::preparing());

    scheduler.advance(recognizerLoadDeadlineSeconds);
    EXPECT_EQ(store->status(), DictationModelStatus::failed(std::string(modelLoadTimeoutText())));
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ(results->at(0), std::unexpected(DictationModelError::recognizer(std::string(modelLoadTimeoutText()))));
    EXPECT_TRUE(scheduler.pumpUntil([&] { return isGone(pid); }));
    store.reset();
    ::unlink((dir / "Models/parakeet-tdt-0.6b-v3/pids").c_str());
  }
}

// A process that loads, then stops in the middle of a recording: that
// recording fails at its deadline, the model stays ready, the process is
// killed, and the next recording starts a fresh one (which hangs too here,
// and has the load's time as well as the recording's).
TEST_F(RecognizerDeadlineTest, AProcessStoppedDuringARecordingFailsItAloneAndTheNextStartsAnother) {
  // A ready frame (kind 2, no payload), then it stops.
  make("printf '\\002\\000\\000\\000\\000\\000\\000\\000'\nkill -STOP $$");
  auto first = transcribe();
  const pid_t stopped = waitForProcess(1, 'T');
  // The model is ready one hop before the recording starts and sets its
  // deadline: both hops come from the loading thread.
  ASSERT_TRUE(scheduler.pumpUntil([&] {
    const auto due = scheduler.nextDueIn();
    return store->status() == DictationModelStatus::ready() && due &&
           *due <= recognitionDeadlineSeconds(16000, false);
  }));
  scheduler.advance(recognitionDeadlineSeconds(16000, false));
  ASSERT_EQ(first->size(), 1u);
  EXPECT_EQ(first->at(0), std::unexpected(DictationModelError::recognizer(std::string(recognitionTimeoutText))));
  EXPECT_EQ(store->status(), DictationModelStatus::ready());
  EXPECT_TRUE(scheduler.pumpUntil([&] { return isGone(stopped); }));

  auto next = transcribe();
  const pid_t fresh = waitForProcess(2, 'T');
  EXPECT_NE(fresh, stopped);
  scheduler.runUntilIdle();
  scheduler.advance(recognitionDeadlineSeconds(16000, false));
  EXPECT_TRUE(next->empty());
  scheduler.advance(recognizerLoadDeadlineSeconds);
  ASSERT_EQ(next->size(), 1u);
  EXPECT_FALSE(next->at(0));
  EXPECT_EQ(store->status(), DictationModelStatus::ready());
  EXPECT_TRUE(scheduler.pumpUntil([&] { return isGone(fresh); }));
}

}  // namespace
}  // namespace wf
