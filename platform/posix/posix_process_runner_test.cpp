/*
 * Runs real programs through the runner and checks what comes back: exit statuses, captured bytes,
 * start failures, and the state a child begins with. Small system tools act as probes, and some of
 * them read /proc/self to report on the child itself. That ties these tests to Linux and to the
 * tool paths they name. The signal test changes settings of the whole process or thread, so it
 * puts them back before its first assertion.
 */
#include "platform/posix/posix_process_runner.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wf {
namespace {

struct RunCase {
  std::string name;
  std::string path;
  std::vector<std::string> arguments;
  std::expected<ExitStatus, SystemError> expected;
};

TEST(PosixProcessRunner, ReportsHowTheChildEndedOrWhyItCouldNotStart) {
  // The shell expands $$ to its own process id, so in the kill case the direct child dies by
  // signal 9 and has no exit code.
  const std::vector<RunCase> cases = {
      {"success", "/bin/true", {}, ExitStatus::exited(0)},
      {"failure", "/bin/false", {}, ExitStatus::exited(1)},
      {"exit code", "/bin/sh", {"-c", "exit 7"}, ExitStatus::exited(7)},
      {"killed by a signal", "/bin/sh", {"-c", "kill -9 $$"}, ExitStatus::signaled(SIGKILL)},
      {"missing executable", "/nonexistent/wrenfold-tool", {}, std::unexpected(SystemError{ENOENT})},
      {"a folder is not executable", "/tmp", {}, std::unexpected(SystemError{EACCES})},
      {"a bare name is not looked up on PATH", "true", {}, std::unexpected(SystemError{ENOENT})},
  };
  PosixProcessRunner runner;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runner.run(c.path, c.arguments), c.expected);
  }
  EXPECT_EQ(SystemError{ENOENT}.description(), "No such file or directory");
}

TEST(PosixProcessRunner, PassesArgumentsVerbatimWithoutAShell) {
  PosixProcessRunner runner;
  auto output = runner.runCapturingOutput(
      "/bin/echo", {"hello", "$HOME; ls *", "'quoted' \"twice\"", "two words", "`id`", ""});
  ASSERT_TRUE(output.has_value());
  // echo joins its arguments with single spaces, so the final empty argument shows up as the space
  // before the newline.
  EXPECT_EQ(output->standardOutput, "hello $HOME; ls * 'quoted' \"twice\" two words `id` \n");
  EXPECT_EQ(output->status, ExitStatus::exited(0));
}

TEST(PosixProcessRunner, CapturesLargeOutputAndTheStatusTogether) {
  PosixProcessRunner runner;
  // Far more than a pipe holds: the child blocks unless we read as it writes.
  auto big = runner.runCapturingOutput("/usr/bin/head", {"-c", "300000", "/dev/zero"});
  ASSERT_TRUE(big.has_value());
  // At 65536 bytes a read, 300000 bytes take at least five reads. The zero bytes also show that
  // the output is appended by length and not as a C string.
  EXPECT_EQ(big->standardOutput, std::string(300000, '\0'));

  auto failing = runner.runCapturingOutput("/bin/sh", {"-c", "printf 'partial'; exit 3"});
  ASSERT_TRUE(failing.has_value());
  // A nonzero exit is still a result, not an error: what was printed before it is kept beside the
  // status.
  EXPECT_EQ(*failing, (CapturedOutput{"partial", ExitStatus::exited(3)}));

  EXPECT_EQ(runner.runCapturingOutput("/nonexistent/wrenfold-tool", {}), std::unexpected(SystemError{ENOENT}));
}

TEST(PosixProcessRunner, ChildSeesOnlyTheStandardDescriptors) {
  int leaky = ::dup(STDERR_FILENO);  // no FD_CLOEXEC, like a careless library's
  ASSERT_GT(leaky, STDERR_FILENO);
  PosixProcessRunner runner;
  // The path is resolved inside the child, where test exits with 1 if the descriptor is not open.
  EXPECT_EQ(runner.run("/usr/bin/test", {"-e", "/proc/self/fd/" + std::to_string(leaky)}), ExitStatus::exited(1));
  // The counterpart: standard error is found by the same route, so the 1 above does mean a closed
  // descriptor.
  EXPECT_EQ(runner.run("/usr/bin/test", {"-e", "/proc/self/fd/2"}), ExitStatus::exited(0));
  // Capturing adds a pipe and a redirected standard output to the spawn, so the closing is checked
  // on that route too.
  auto captured = runner.runCapturingOutput("/usr/bin/test", {"-e", "/proc/self/fd/" + std::to_string(leaky)});
  ASSERT_TRUE(captured.has_value());
  EXPECT_EQ(captured->status, ExitStatus::exited(1));
  ::close(leaky);
}

TEST(PosixProcessRunner, ChildStartsWithDefaultSignalHandling) {
  // The application ignores SIGPIPE and a worker thread may block signals;
  // neither may reach the child.
  struct sigaction ignore {}, previous {};
  // Ignored signals and the blocked mask both survive an exec, so without a reset in the child sed
  // would report them below.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  sigset_t block, previousMask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &block, &previousMask);

  PosixProcessRunner runner;
  auto blocked = runner.runCapturingOutput("/bin/sed", {"-n", "s/^SigBlk:\\t//p", "/proc/self/status"});
  auto ignored = runner.runCapturingOutput("/bin/sed", {"-n", "s/^SigIgn:\\t//p", "/proc/self/status"});

  // Restored before the assertions, because a failing ASSERT returns at once and would leave later
  // tests with these settings.
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_TRUE(blocked.has_value());
  ASSERT_TRUE(ignored.has_value());
  EXPECT_EQ(std::stoull(blocked->standardOutput, nullptr, 16), 0u);
  // glibc's own internal signals may show as ignored; ours must not.
  unsigned long long ignoredMask = std::stoull(ignored->standardOutput, nullptr, 16);
  // Signal n is bit n - 1 of the mask: SIGPIPE is 13 on Linux, so this tests bit 12, 0x1000.
  EXPECT_EQ(ignoredMask & (1ull << (SIGPIPE - 1)), 0u) << ignored->standardOutput;
}

TEST(PosixProcessRunner, DetachedChildIsReapedWithoutAnyoneWaiting) {
  // Shared with the reaping thread, which may outlive this test on failure.
  auto reaped = std::make_shared<std::promise<std::pair<pid_t, ExitStatus>>>();
  PosixProcessRunner runner([reaped](pid_t pid, ExitStatus status) { reaped->set_value({pid, status}); });
  auto pid = runner.spawnDetached("/bin/sh", {"-c", "exit 3"});
  ASSERT_TRUE(pid.has_value());

  // Taking the future after the spawn loses nothing: a value set earlier waits in the shared
  // state.
  auto outcome = reaped->get_future();
  // A generous bound for a loaded machine; the child ends at once.
  ASSERT_EQ(outcome.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(outcome.get(), std::pair(*pid, ExitStatus::exited(3)));
  // Reaped, not merely ended: a zombie would still answer kill(pid, 0).
  EXPECT_EQ(::kill(*pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);

  // A failed start returns before the reaper is set up, so the observer is not called again; a
  // second set_value on the promise would throw.
  EXPECT_EQ(runner.spawnDetached("/nonexistent/wrenfold-tool", {}), std::unexpected(SystemError{ENOENT}));
}

}  // namespace
}  // namespace wf
