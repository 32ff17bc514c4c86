// Recognizer processes that hang, under the model store's deadlines: the
// deadlines run on a virtual clock, the processes (small scripts in place
// of wrenfold-recognizer) are real and are really killed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Shell words for the scripts below. A ready frame (kind 2, no payload).
constexpr const char* sendReady = "printf '\\002\\000\\000\\000\\000\\000\\000\\000'";
// Reads each samples frame whole and answers it with the text "hello".
constexpr const char* answerHello =
    "while set -- $(head -c 8 | od -An -tu4) && [ $# -eq 2 ]; do\n"
    "  head -c \"$2\" >/dev/null\n"
    "  printf '\\004\\000\\000\\000\\005\\000\\000\\000hello'\n"
    "done";
// The process started `n`-th ("$n") waits, before it loads, until the test
// writes to the pipe "go" (see releaseLoad): its load takes as long on the
// virtual clock as the test wants.
constexpr const char* countStarts = "n=$(wc -l < \"$1/pids\")";
constexpr const char* laterStartsLoadWhenReleased = "if [ \"$n\" -gt 1 ]; then read go < \"$1/go\"; fi";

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

  // Lets a process waiting in laterStartsLoadWhenReleased load. Opened only
  // once it waits at the other end (a writer's open fails while there is no
  // reader), so a word is never lost, nor the test stuck on a process that
  // has gone.
  void releaseLoad() {
    const std::string path = store->modelFolder() + "/go";
    int pipe = -1;
    ASSERT_TRUE(scheduler.pumpUntil([&] {
      pipe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      return pipe >= 0;
    }));
    EXPECT_EQ(::write(pipe, "go\n", 3), 3);
    ::close(pipe);
  }
  void makePipeForReleases() { ASSERT_EQ(::mkfifo((store->modelFolder() + "/go").c_str(), 0600), 0); }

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
    std::string seen;
    for (pid_t pid : pids) seen += " " + std::to_string(pid) + ":" + processState(pid).value_or('-');
    EXPECT_TRUE(started) << "the recognizer process did not start and hang; started:" << seen;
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

// The kernel's out-of-memory killer may end the process (it holds a model of
// several hundred MB) between two recordings. The next recording starts a
// new one instead of failing, with the load's time as well as its own.
TEST_F(RecognizerDeadlineTest, AProcessKilledWhileIdleIsReplacedAndTheNextRecordingIsTranscribed) {
  make(std::string(countStarts) + "\n" + laterStartsLoadWhenReleased + "\n" + sendReady + "\n" + answerHello);
  makePipeForReleases();
  auto first = transcribe();
  ASSERT_TRUE(scheduler.pumpUntil([&] { return first->size() == 1; }));
  EXPECT_EQ(first->at(0), "hello");
  const pid_t killed = waitForProcess(1, 'S');
  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  // Until it has died; reaping it is the recognizer's to do.
  siginfo_t died{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(killed), &died, WEXITED | WNOWAIT), 0);

  auto next = transcribe();
  ASSERT_GE(waitForProcess(2, 'S'), 0);
  scheduler.runUntilIdle();
  scheduler.advance(recognitionDeadlineSeconds(16000, false) + 1);
  EXPECT_TRUE(next->empty());
  releaseLoad();
  ASSERT_TRUE(scheduler.pumpUntil([&] { return next->size() == 1; }));
  EXPECT_EQ(next->at(0), "hello");
  EXPECT_EQ(store->status(), DictationModelStatus::ready());
  EXPECT_TRUE(isGone(killed));
}

// A recording made while another hangs waits its turn. When the hung one is
// killed at its deadline, the waiting one needs a new process, and has the
// load's time too, counted from when its own turn came: one hang costs one
// recording. Nothing here waits for the killed process to be reaped; the
// waiting recording's turn comes as soon as the hung one has failed.
TEST_F(RecognizerDeadlineTest, ARecordingQueuedBehindAHungOneHasTheLoadsTimeWhenItsTurnComes) {
  make(std::string(countStarts) + "\n" + laterStartsLoadWhenReleased + "\n" + sendReady +
       "\nif [ \"$n\" -eq 1 ]; then head -c 8 >/dev/null; kill -STOP $$; fi\n" + answerHello);
  makePipeForReleases();
  auto hung = transcribe();
  auto queued = transcribe();
  // Stopped once the first recording has reached it: the recognizer told
  // of that recording's turn before sending it.
  const pid_t stopped = waitForProcess(1, 'T');
  scheduler.runUntilIdle();
  EXPECT_EQ(store->status(), DictationModelStatus::ready());
  const double ownDeadline = recognitionDeadlineSeconds(16000, false);
  scheduler.advance(ownDeadline);
  ASSERT_EQ(hung->size(), 1u);
  EXPECT_EQ(hung->at(0), std::unexpected(DictationModelError::recognizer(std::string(recognitionTimeoutText))));

  // The second process is loading for longer than a recording's own
  // deadline on the virtual clock.
  ASSERT_GE(waitForProcess(2, 'S'), 0);
  scheduler.runUntilIdle();
  scheduler.advance(ownDeadline + 1);
  EXPECT_TRUE(queued->empty());
  releaseLoad();
  ASSERT_TRUE(scheduler.pumpUntil([&] { return queued->size() == 1; }));
  EXPECT_EQ(queued->at(0), "hello");
  EXPECT_EQ(store->status(), DictationModelStatus::ready());
  EXPECT_TRUE(scheduler.pumpUntil([&] { return isGone(stopped); }));
}

}  // namespace
}  // namespace wf
