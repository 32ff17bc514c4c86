/*
 * Starts real /bin/sh children and turns Qt's event loop until their ends have been handled. The
 * tests follow a child through its three possible courses: it ends while watched and its callback
 * is told, it outlives the watcher and is reaped without a callback, or it never starts.
 */
#include "platform/linux/child_watcher.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::turnQtLoopUntil;

// ECHILD means the process is no longer a child of ours to wait for, so its status was already
// collected. For a child still running waitpid gives 0, and for a zombie its pid, so both count as
// not reaped.
bool reaped(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(ChildWatcher, TellsHowEachChildEndedOnTheMainThreadInALaterTurnAndLeavesNoZombie) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    ExitStatus status;
  };
  const Case cases[] = {
      {"succeeds", {"-c", "exit 0"}, ExitStatus::exited(0)},
      {"fails as an opener does", {"-c", "exit 3"}, ExitStatus::exited(3)},
      {"killed by a signal", {"-c", "kill -9 $$"}, ExitStatus::signaled(SIGKILL)},
  };
  ChildWatcher watcher;
  std::map<std::string, ExitStatus> told;
  std::map<std::string, pid_t> pids;
  const std::thread::id mainThread = std::this_thread::get_id();
  for (const Case& c : cases) {
    // The name is copied into the callback, as the callback runs after this round of the loop is
    // over.
    auto tell = [&told, &mainThread, name = std::string(c.name)](ExitStatus status) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread) << name;
      told.emplace(name, status);
    };
    auto pid = watcher.start("/bin/sh", c.arguments, tell);
    ASSERT_TRUE(pid.has_value()) << c.name;
    pids[c.name] = *pid;
  }
  // The loop has not turned since the children were started, so nothing can have been told, even
  // if one has already exited.
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(watcher.watching(), std::size(cases));
  ASSERT_TRUE(turnQtLoopUntil([&] { return told.size() == std::size(cases); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(told.at(c.name), c.status);
    EXPECT_TRUE(reaped(pids.at(c.name)));
  }
  EXPECT_EQ(watcher.watching(), 0u);
}

// An opener may wait on the browser it started: closing what asked, or
// quitting, must neither end it nor leave it a zombie once it ends.
TEST(ChildWatcher, AChildStillRunningWhenTheWatcherGoesRunsOnInItsOwnSessionAndIsReaped) {
  test::TempDir folder;
  const std::string fifo = folder / "hold";
  const std::string finished = folder / "finished";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  bool told = false;
  std::optional<pid_t> pid;
  {
    ChildWatcher watcher;
    // After -c and its script, sh takes the next arguments as $0 and $1, here the fifo and the
    // file to write. Opening the fifo for reading blocks until somebody opens it for writing,
    // which keeps the child alive past the watcher.
    auto started = watcher.start("/bin/sh", {"-c", "read line < \"$0\" && echo \"$line\" > \"$1\"", fifo, finished},
                                 [&told](ExitStatus) { told = true; });
    ASSERT_TRUE(started.has_value());
    pid = *started;
    // A process whose session id is its own pid leads that session.
    EXPECT_EQ(::getsid(*pid), *pid);
  }
  // Signal 0 is not delivered; it only asks whether the process exists.
  EXPECT_EQ(::kill(*pid, 0), 0) << "the child was ended with its watcher";
  {
    // Lets the child read its line and end.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "ran on\n", 7), 7);
    ::close(writer);
  }
  const std::string proc = "/proc/" + std::to_string(*pid);
  // A zombie keeps its /proc entry until it is reaped. Polling with waitpid instead could reap the
  // child from here and hide that the watcher had not.
  EXPECT_TRUE(turnQtLoopUntil([&] { return ::access(proc.c_str(), F_OK) != 0; })) << "left a zombie";
  EXPECT_EQ(test::readFile(finished), "ran on\n");
  // The callback went with its watcher, so the child's end is told to nobody.
  EXPECT_FALSE(told);
}

TEST(ChildWatcher, AProgramThatCannotStartIsAnErrorAndNeverTold) {
  ChildWatcher watcher;
  bool told = false;
  EXPECT_EQ(watcher.start("/nonexistent/xdg-open", {"file:///tmp/guide.html"}, [&told](ExitStatus) { told = true; }),
            std::unexpected(SystemError{ENOENT}));
  // A failed start must leave no watch behind, or the count would never return to 0.
  EXPECT_EQ(watcher.watching(), 0u);
  EXPECT_FALSE(told);
}

}  // namespace
}  // namespace wf
