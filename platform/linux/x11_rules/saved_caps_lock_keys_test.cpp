/*
 * Checks the saved files and the process identity they depend on. The file tests work in temporary
 * folders and pass in their own isRunning, so the outcome does not depend on which processes
 * exist. The identity tests use stat lines made up by statLine(), this process itself and a forked
 * child. Between them they cover the header format, the permissions, the choice of files left
 * behind, and the cases where a process id alone would mislead.
 */
#include "platform/linux/x11_rules/saved_caps_lock_keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "tests/support/temp_dir.h"

namespace wf {
namespace {

TEST(SavedCapsLockKeys, SavesPrivatelyWithTheOwnerAndTheDisplay) {
  test::TempDir dir;
  const std::string folder = dir / "run/wrenfold";
  SavedCapsLockKeys saved(folder, {4242, 77}, [](const ProcessIdentity&) { return true; });
  auto path = saved.save(":5.0", "keycode 66\n");
  ASSERT_TRUE(path) << path.error().description();
  EXPECT_EQ(*path, folder + "/caps-lock-4242");
  EXPECT_EQ(*path, saved.ownPath());
  // The whole file is compared, so this pins the header format that leftBehind() reads back, with
  // ":5.0" shortened to ":5".
  EXPECT_EQ(test::readFile(*path), "// Wrenfold Caps Lock key: pid 4242 start 77 display :5\nkeycode 66\n");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask leaves only the permission bits, as st_mode holds the file type too.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(path->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SavedCapsLockKeys, KeymapsOfProcessesThatNoLongerRunAreLeftBehind) {
  test::TempDir dir;
  const ProcessIdentity self{4242, 77};
  const ProcessIdentity running{5000, 1};
  // Stands in for /proc: just these two identities run, and the start time has to match as well as
  // the id.
  auto isRunning = [&](const ProcessIdentity& p) { return p == running || p == self; };
  struct File {
    const char* name;
    const char* contents;
    bool leftBehind;
  };
  // The owner is taken from the header, not from the file name: "caps-lock-4241" names process
  // 4242 with start time 12, an earlier one than self with its 77.
  const File files[] = {
      {"caps-lock-4242", "// Wrenfold Caps Lock key: pid 4242 start 77 display :5\nours now\n", false},
      {"caps-lock-4241", "// Wrenfold Caps Lock key: pid 4242 start 12 display :5\nan earlier process with our id\n", true},
      {"caps-lock-5000", "// Wrenfold Caps Lock key: pid 5000 start 1 display :5\nanother running instance\n", false},
      {"caps-lock-6000", "// Wrenfold Caps Lock key: pid 6000 start 9 display :5\ncrashed\n", true},
      {"caps-lock-6001", "// Wrenfold Caps Lock key: pid 6001 start 9 display :7\nanother display\n", false},
      {"caps-lock-6002", "no header\n", false},
      {"other", "// Wrenfold Caps Lock key: pid 6003 start 9 display :5\nnot our name\n", false},
  };
  for (const auto& file : files) dir.write(std::string("run/") + file.name, file.contents);
  SavedCapsLockKeys saved(dir / "run", self, isRunning);

  std::vector<std::string> found;
  for (const auto& left : saved.leftBehind(":5.0")) {
    found.push_back(left.path.substr(left.path.rfind('/') + 1));
    EXPECT_EQ(left.display, ":5");
  }
  // Sorted so that this check does not depend on the order leftBehind() returns.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"caps-lock-4241", "caps-lock-6000"}));
  // Asked again without the screen number: ":5" and ":5.0" have to find the same files.
  auto crashed = saved.leftBehind(":5");
  auto it = std::find_if(crashed.begin(), crashed.end(), [](const auto& s) { return s.owner.pid == 6000; });
  // Fatal, because the lines below dereference the iterator.
  ASSERT_NE(it, crashed.end());
  EXPECT_EQ(it->contents, "crashed\n");
  EXPECT_EQ(it->owner, (ProcessIdentity{6000, 9}));

  EXPECT_TRUE(SavedCapsLockKeys(dir / "missing", self, isRunning).leftBehind(":5").empty());
}

TEST(SavedCapsLockKeys, ThisProcessRunsAndAReusedIdDoesNot) {
  const ProcessIdentity self = ProcessIdentity::current();
  EXPECT_EQ(self.pid, ::getpid());
  EXPECT_TRUE(ProcessIdentity::isRunning(self));
  // The id is in use but the start time is one tick off, as it would be for a reused id.
  EXPECT_FALSE(ProcessIdentity::isRunning({self.pid, self.startTime + 1}));
  EXPECT_FALSE(ProcessIdentity::isRunning({0, 0}));
}

// A line of /proc/<pid>/stat with `state`, `comm` and start time `start`.
std::string statLine(const std::string& comm, char state, unsigned long long start) {
  // The state is field 3; the 18 values after it are fields 4 to 21, which puts the start time at
  // field 22, where parseStat() reads it.
  return "4242 (" + comm + ") " + state + " 1 4242 4242 0 -1 4194560 1203 0 0 0 12 3 0 0 20 0 1 0 " +
         std::to_string(start) + " 231424000 2950 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n";
}

TEST(SavedCapsLockKeys, AProcessRunsOnlyAliveAndWithItsOwnStartTime) {
  const ProcessIdentity identity{4242, 5000};
  struct Case {
    const char* name;
    std::string stat;
    bool running;
  };
  // In the last two rows the name itself holds ") S 1": a split at the first ')' would take that S
  // as the state, and the zombie would look alive.
  const Case cases[] = {
      {"running", statLine("wrenfold", 'R', 5000), true},
      {"sleeping", statLine("wrenfold", 'S', 5000), true},
      {"stopped by a signal", statLine("wrenfold", 'T', 5000), true},
      {"waiting on the disk", statLine("wrenfold", 'D', 5000), true},
      {"ended but not reaped (zombie)", statLine("wrenfold", 'Z', 5000), false},
      {"being torn down", statLine("wrenfold", 'X', 5000), false},
      {"being torn down, older kernels", statLine("wrenfold", 'x', 5000), false},
      {"another process with the id", statLine("wrenfold", 'S', 5001), false},
      {"a name with spaces and parentheses", statLine("a) S 1 (b", 'S', 5000), true},
      {"a zombie whose name looks alive", statLine("x) S 1 2", 'Z', 5000), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stat = ProcessIdentity::parseStat(c.stat);
    ASSERT_TRUE(stat.has_value()) << c.stat;
    EXPECT_EQ(identity.isRunningAccordingTo(*stat), c.running);
  }
  // The first two have no ')' at all; the third has a state but ends before the start time.
  for (const char* unreadable : {"", "4242 (wrenfold", "4242 (wrenfold) S 1 2"})
    EXPECT_FALSE(ProcessIdentity::parseStat(unreadable).has_value()) << unreadable;
}

// A child that has ended and that nobody has reaped yet: what a crashed
// instance is for the moment before its parent waits for it.
TEST(SavedCapsLockKeys, AnEndedChildNotYetReapedDoesNotRun) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit() ends the child at once, without running the exit handlers and static destructors it
  // shares with the test program.
  if (child == 0) ::_exit(0);
  // Waits for the end but leaves the child unreaped.
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  auto stat = ProcessIdentity::parseStat(test::readFile("/proc/" + std::to_string(child) + "/stat"));
  ASSERT_TRUE(stat.has_value());
  EXPECT_EQ(stat->state, 'Z');
  // The start time is the child's own, so only the state Z can make this false.
  EXPECT_FALSE(ProcessIdentity::isRunning({child, stat->startTime}));
  // Reaps the child, so that no zombie stays behind while later tests run.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
}

TEST(SavedCapsLockKeys, DisplayNamesOfOneDisplayAgree) {
  struct Case {
    const char* display;
    const char* key;
  };
  // "[::1]:3.0" has several colons, of which the last one counts; the empty name has none and
  // comes back as it is.
  const Case cases[] = {{":0", ":0"}, {":0.1", ":0"}, {"host:10.0", "host:10"}, {"[::1]:3.0", "[::1]:3"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(SavedCapsLockKeys::displayKey(c.display), c.key) << c.display;
}

}  // namespace
}  // namespace wf
