// The user's automations: which files run, which are refused and how the
// refusal shows, the list the settings window offers, and that every
// started child is reaped.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"
#include "app/core/simulated_application.h"
#include "app/keys/automation_texts.h"
#include "app/core/automations_folder.h"
#include "platform/base/diagnostics.h"
#include "platform/base/work_meter.h"
#include "platform/posix/posix_process_runner.h"

namespace wf {
namespace {

using test::AppStateHarness;
using test::SimulatedApplication;

// Runs AppState's automation calls against files on disk under the harness's home folder, a
// simulated application in front and a process runner that records starts. A test writes its
// files, calls build(), then runs or lists through state. Each call only queues work: the file
// checks run on the global pool and their outcome comes back through the main queue, so a test
// must call settle(), or turn the two by hand, before it looks at feedback, the log, the list or
// started(). The last test swaps in the real process runner and counts child processes instead.
struct AutomationsFixture {
  AppStateHarness h;
  // Has to stay below h: members are built in declaration order, and this one and the folder path
  // both read h.
  SimulatedApplication application{h.keys, h.pasteboard, h.scheduler};
  std::string folder = h.paths.configHome() + "/wrenfold/automations";
  AppState* state = nullptr;

  // state is null until this call, which leaves room to write files and set up the process runner
  // before the controller exists.
  void build() { state = &h.build(); }

  std::string write(const std::string& name, mode_t mode = 0755, std::string text = "#!/bin/sh\nexit 0\n") {
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is written before the
    // mode changes. A stream creates files without execute bits, hence the explicit chmod, which
    // also ignores the umask.
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
    return path;
  }

  // Runs the background jobs and what they hand back to the main thread.
  void settle() {
    // Advancing runs main-queue work that is due, such as a delayed launch, and draining runs the
    // pool jobs it queued. Those jobs post back to the main queue, so the two alternate, and the
    // final runUntilIdle delivers what the last drain posted.
    for (int round = 0; round < 4; ++round) {
      h.scheduler.advance(0.1);
      h.queues.drainAll();
    }
    h.scheduler.runUntilIdle();
  }

  // Holds the checks common to every start, detached and without arguments, so each test that asks
  // for the paths makes them too.
  std::vector<std::string> started() const {
    std::vector<std::string> paths;
    for (const auto& invocation : h.processes.invocations()) {
      EXPECT_EQ(invocation.mode, FakeProcessRunner::Invocation::Mode::detached);
      EXPECT_TRUE(invocation.arguments.empty());
      paths.push_back(invocation.path);
    }
    return paths;
  }
};

TEST(AppStateAutomations, AnAutomationIsItsExecutableFileStartedWithoutAShell) {
  AutomationsFixture f;
  const std::string file = f.write("Tidy up; rm -rf \"x\"");
  f.build();
  f.state->runAppleShortcut("Tidy up; rm -rf \"x\"", false);
  f.settle();
  // The runner receives the resolved path, so the expected one is made canonical as well. The
  // whole name, with its semicolon, spaces and quotes, stays one file name.
  EXPECT_EQ(f.started(), std::vector<std::string>{std::filesystem::canonical(file).string()});
  EXPECT_TRUE(f.h.feedback->texts().empty());
  EXPECT_TRUE(f.application.keysSeen().empty());
}

TEST(AppStateAutomations, CapturingTheSelectionCopiesFirstAndStartsATenthOfASecondLater) {
  AutomationsFixture f;
  f.write("Share");
  f.build();
  f.application.selectText("selected");
  f.state->runAppleShortcut("Share", true);
  EXPECT_EQ(f.application.keysSeen(), std::vector<std::string>{"cmd-c"});
  // The launch still sits in the main queue's delay, so this drain finds nothing to start. Only
  // after the clock has moved by the full delay does the job reach the pool, where the second
  // drain runs it.
  f.h.queues.drainAll();
  EXPECT_TRUE(f.started().empty());
  f.h.scheduler.advance(AppState::automationCaptureDelay);
  f.h.queues.drainAll();
  EXPECT_EQ(f.started().size(), 1u);
  // The copy stays for the automation to read.
  EXPECT_EQ(f.h.pasteboard.string(), "selected");
}

TEST(AppStateAutomations, RefusedNamesAndFilesShowTheFailureFace) {
  struct Case {
    const char* name;
    // A std::string and not a C string, because the NUL case needs its explicit length of 3; a C
    // string would end after the "a".
    std::string automation;
    std::string why;
  };
  const Case cases[] = {
      {"a slash", "../escape", "Not a file name of the automations folder"},
      {"a NUL", std::string("a\0b", 3), "Not a file name of the automations folder"},
      {"a dot-name", ".hidden", "Not a file name of the automations folder"},
      {"empty", "", "Not a file name of the automations folder"},
      {"a link out of the folder", "outside", "It links to a file outside the automations folder"},
      {"not executable", "plain", "It is not executable"},
      {"a folder", "folder", "It is not a regular file"},
      {"missing", "missing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AutomationsFixture f;
    // Written executable, so that the refusal can only come from the name. The script outside the
    // folder is executable for the same reason: only its location rules it out.
    f.write(".hidden");
    f.write("plain", 0644);
    std::filesystem::create_directories(f.folder + "/folder");
    const std::string outside = f.h.home.path() + "/outside.sh";
    std::ofstream(outside) << "#!/bin/sh\n";
    ::chmod(outside.c_str(), 0755);
    std::filesystem::create_symlink(outside, f.folder + "/outside");
    f.build();
    // Begins after build(), so the exact comparison below covers just the lines of this run.
    DiagnosticCapture capture;
    f.state->runAppleShortcut(c.automation, false);
    f.settle();
    EXPECT_TRUE(f.started().empty());
    // The line shows a NUL of the name escaped, so it stays one line.
    std::string logged;
    for (char ch : c.automation) logged += ch == '\0' ? std::string("\\u0000") : std::string(1, ch);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[Wrenfold] Failed to run automation '" + logged + "': " + c.why});
    EXPECT_EQ(f.state->caret().state(), CaretState::oops);
    EXPECT_EQ(f.h.feedback->texts(),
              std::vector<std::string>{caretFeedbackMessage(CaretFeedback::error("Couldn't run " + c.automation)).text});
  }
}

TEST(AppStateAutomations, ALinkThatStaysInsideTheFolderRuns) {
  AutomationsFixture f;
  const std::string target = f.write("real");
  // The relative target resolves against the folder that holds the link. What gets started is the
  // resolved file "real", not "alias".
  std::filesystem::create_symlink("real", f.folder + "/alias");
  f.build();
  f.state->runAppleShortcut("alias", false);
  f.settle();
  EXPECT_EQ(f.started(), std::vector<std::string>{std::filesystem::canonical(target).string()});
}

TEST(AppStateAutomations, AFailedStartWithMessagesOffStillShowsTheFailureFace) {
  AutomationsFixture f;
  f.write("Share");
  // The file passes the folder's checks here, so the failure comes from spawnDetached, the second
  // of the two ways a launch can fail.
  f.h.processes.willFailToStart(ENOEXEC);
  f.build();
  // Turns off the message text only: the caret still goes to oops, while the feedback list stays
  // empty.
  f.state->showsCaretMessages.set(false);
  DiagnosticCapture capture;
  f.state->runAppleShortcut("Share", false);
  f.settle();
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{"[Wrenfold] Failed to run automation 'Share': " + std::string(std::strerror(ENOEXEC))});
  EXPECT_EQ(f.state->caret().state(), CaretState::oops);
  EXPECT_TRUE(f.h.feedback->texts().empty());
}

TEST(AppStateAutomations, TheListHoldsTheRunnableNamesInCodePointOrder) {
  AutomationsFixture f;
  f.write("Zeta");
  f.write("alpha");
  f.write("Beta");
  f.write("\xC3\x89t\xC3\xA9");  // "Été" sorts after the ASCII letters
  f.write("two words");
  f.write(".hidden");
  f.write("notes.txt", 0644);
  std::filesystem::create_directories(f.folder + "/sub");
  // The target is executable but lies outside the folder, so the name is left out of the list just
  // as running it would be refused.
  std::filesystem::create_symlink("/bin/sh", f.folder + "/shell");
  f.build();
  f.state->refreshAppleShortcuts();
  // Still empty, because the list is set from the main queue after the pool job has read the
  // folder.
  EXPECT_TRUE(f.state->availableAppleShortcuts->empty());
  f.settle();
  EXPECT_EQ(*f.state->availableAppleShortcuts,
            (std::vector<std::string>{"Beta", "Zeta", "alpha", "two words", "\xC3\x89t\xC3\xA9"}));
}

// Names another system wrote with their accents decomposed sort by their
// composed form, each brought to NFC once however many comparisons the
// sort makes.
TEST(AppStateAutomations, DecomposedNamesAreListedByTheirComposedForm) {
  AutomationsFixture f;
  std::size_t decomposedBytes = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "E\u0300te " + std::to_string(i);
    decomposedBytes += name.size();
    f.write(name);
  }
  f.write("F");
  WorkMeter meter;
  const auto names = AutomationsFolder(f.folder).list();
  // A name takes 6 bytes plus its digits, so the 200 names hold 10*7 + 90*8 + 100*9 = 1690 bytes
  // and the limit is 3380 steps. Normalising inside the sort's comparison would repeat the work
  // for well over a thousand comparisons and break the limit.
  EXPECT_LE(meter.steps(), 2 * decomposedBytes);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 201u);
  // By raw bytes "E" (0x45) would come before "F" (0x46). Composed, the first letter is U+00C8,
  // which sorts after "F". The names returned keep their decomposed spelling.
  EXPECT_EQ(names->front(), "F");
  EXPECT_EQ((*names)[1], "E\u0300te 0");
  // The numbers compare as text, so "99" comes after "199".
  EXPECT_EQ(names->back(), "E\u0300te 99");
}

// Such a name, listed trimmed, would name no file: every listed name runs.
TEST(AppStateAutomations, NamesThatBeginOrEndWithSpacesOrTabsAreLeftOutWithALine) {
  AutomationsFixture f;
  f.write("Beta");
  f.write(" alpha");
  f.write("omega ");
  f.write("\tgamma");
  f.write("delta\xC2\xA0");  // ends with a no-break space
  f.write(" plain", 0644);     // not runnable anyway: no line for it
  f.build();
  DiagnosticCapture capture;
  f.state->refreshAppleShortcuts();
  f.settle();
  EXPECT_EQ(*f.state->availableAppleShortcuts, std::vector<std::string>{"Beta"});
  const std::string leftOut = "[Wrenfold] " + std::string(AutomationTexts::paddedNameLeftOut);
  // The lines follow the sorted names, not the order of writing: tab (0x09), space (0x20), "d",
  // "o". The tab is logged escaped, the no-break space as it is.
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{leftOut + "\\tgamma'", leftOut + " alpha'",
                                                       leftOut + "delta\xC2\xA0'", leftOut + "omega '"}));
  for (const std::string& name : *f.state->availableAppleShortcuts) {
    f.state->runAppleShortcut(name, false);
    f.settle();
  }
  EXPECT_EQ(f.started().size(), f.state->availableAppleShortcuts->size());
  EXPECT_TRUE(f.h.feedback->texts().empty());
}

TEST(AppStateAutomations, WithoutAFolderTheListIsEmptyAndAnUnreadableOneKeepsTheLastList) {
  AutomationsFixture f;
  // No file was written, so the automations folder does not exist. That counts as a successful,
  // empty listing and replaces the earlier list.
  f.build();
  f.state->availableAppleShortcuts.set({"earlier"});
  f.state->refreshAppleShortcuts();
  f.settle();
  EXPECT_TRUE(f.state->availableAppleShortcuts->empty());

  f.state->availableAppleShortcuts.set({"earlier"});
  // Makes only the parent, so that a plain file can take the folder's own path. Listing it fails
  // with ENOTDIR, and the refresh returns before it touches the list.
  std::filesystem::create_directories(f.h.paths.configHome() + "/wrenfold");
  std::ofstream(f.folder) << "a file, not a folder";
  DiagnosticCapture capture;
  f.state->refreshAppleShortcuts();
  f.settle();
  EXPECT_EQ(*f.state->availableAppleShortcuts, std::vector<std::string>{"earlier"});
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{"[Wrenfold] Failed to list automations: " + std::string(std::strerror(ENOTDIR))});
}

// The children of this process still in the process table (zombies too).
int childProcesses() {
  int count = 0;
  const pid_t self = ::getpid();
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    // Only the all-digit entries of /proc are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process may end between the listing and this read; it is then skipped.
    if (!std::getline(stat, line)) continue;
    // The command name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last one. For "41 (a) b) S 7" the rest is "S 7", which gives
    // state S and parent 7.
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == self) ++count;
  }
  return count;
}

TEST(AppStateAutomations, FiftyRunsLeaveNoChildBehind) {
  AutomationsFixture f;
  PosixProcessRunner runner;
  f.h.processRunner = &runner;
  f.write("Quick");
  f.build();
  // The count covers the whole test process, so a child left over from elsewhere would make the
  // final wait meaningless.
  ASSERT_EQ(childProcesses(), 0);
  for (int i = 0; i < 50; ++i) f.state->runAppleShortcut("Quick", false);
  EXPECT_EQ(f.h.queues.drainAll(), 50u);
  // Each child exits at once; the wait is for the reaping, not for a time.
  EXPECT_TRUE(f.h.scheduler.pumpUntil([] { return childProcesses() == 0; }));
  // Starts that all failed would leave no children either; the empty feedback rules that out.
  EXPECT_TRUE(f.h.feedback->texts().empty());
}

}  // namespace
}  // namespace wf
