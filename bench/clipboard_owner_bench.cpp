// A key press of wrenfold while another program holds the clipboard or the
// primary selection, under Xvfb with openbox, as a person waits for it:
// from the shortcut's key (Caps Lock held, XTest) to Caret's bubble saying
// how it ended, whatever it says (the label has what the bubbles said). Side by side, for each shortcut, the floor (the owner
// answers at once) and owners that do not: one that lists text and 30 more
// formats and answers only that list (a program that hangs), and one that
// answers in chunks without end.
//
//   BM_Press/<case>  press_s       the press, to its bubble
//                    next_press_s  the same press right after, to its bubble
//                    cpu_s         the processor time wrenfold spent on the
//                                  first press (its waits are not spent
//                                  turning)
//
// Cases: 0 save / answers, 1 save / silent, 2 save / trickles,
// 3 second-clipboard copy / answers, 4 second-clipboard copy / silent,
// 5 browser save, primary selection / answers, 6 the same / silent.
// The editor is the target program with text selected; the browser is the
// owner's own window, of Firefox's class, in front. wrenfold is
// $WF_WRENFOLD (the build's by default), so an earlier build can be timed
// the same way. Run by hand:
//   bash tests/desktop/session.sh --wm -- build/default/bench/clipboard_owner_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/x11_rules/x11_key_codes.h"
#include "tests/desktop/support/desktop_home.h"
#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/desktop_windows.h"
#include "tests/desktop/support/selection_owner.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/xtest_driver.h"

namespace wf::test {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a press of a build that waits 5 s for each of 31
// formats; one that never ends is given up after it.
constexpr double pressBound = 200;
constexpr std::uint16_t saveKeyS = 1;
constexpr std::uint16_t secondCopyKeyC = 8;

struct Case {
  const char* name;
  std::uint16_t key;
  bool browser;
  std::vector<std::string> owner;
};

// How Caret's bubbles after these shortcuts begin.
constexpr std::string_view endings[] = {"Saved: ", "Copied: ", "Nothing selected"};

std::vector<std::string> withSelection(bool primary, std::vector<std::string> answers) {
  std::vector<std::string> arguments = {"--selection", primary ? "PRIMARY" : "CLIPBOARD", "--offer", "UTF8_STRING",
                                        "held", "--formats", "30"};
  arguments.insert(arguments.end(), answers.begin(), answers.end());
  if (primary) arguments.insert(arguments.end(), {"--class", "firefox"});
  return arguments;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"save/answers", saveKeyS, false, withSelection(false, {})},
      {"save/silent", saveKeyS, false, withSelection(false, {"--silent"})},
      {"save/trickles", saveKeyS, false, withSelection(false, {"--trickle", "20"})},
      {"second-copy/answers", secondCopyKeyC, false, withSelection(false, {})},
      {"second-copy/silent", secondCopyKeyC, false, withSelection(false, {"--silent"})},
      {"browser-save/answers", saveKeyS, true, withSelection(true, {})},
      {"browser-save/silent", saveKeyS, true, withSelection(true, {"--silent"})},
  };
  return all;
}

// One wrenfold for every case, started in a home of its own.
struct Application {
  TempDir home;
  std::unique_ptr<DesktopProcess> process;
  bool up = false;

  Application() {
    useReturningUsersFolders(home);
    const char* path = std::getenv("WF_WRENFOLD");
    process = std::make_unique<DesktopProcess>(path ? path : WF_WRENFOLD_PROGRAM, std::vector<std::string>{});
    up = waitFor([&] { return process->find("CapsLockRemapper: Caps Lock → F18 active").has_value(); }, 60);
  }
};

// Made in main(), inside Qt's application, and gone before it.
std::unique_ptr<Application> running;

Application& application() {
  if (!running) running = std::make_unique<Application>();
  return *running;
}

std::set<unsigned long> bubbles(XTestDriver& driver, pid_t pid) {
  std::set<unsigned long> windows;
  for (const ShownWindow& shown : shownWindowsOf(driver.display(), pid)) windows.insert(shown.window);
  return windows;
}

// Seconds from the key's press to a new bubble of Caret's, whose text goes
// into `said`; negative when none came within the bound.
double press(XTestDriver& driver, pid_t pid, std::uint16_t key, std::string& said) {
  const std::set<unsigned long> before = bubbles(driver, pid);
  const unsigned keycode = *X11KeyCodes::x11KeycodeForMacKeyCode(key);
  driver.press(XTestDriver::capsLock);
  const auto start = Clock::now();
  driver.tap(keycode);
  driver.release(XTestDriver::capsLock);
  const bool shown = waitFor(
      [&] {
        for (const ShownWindow& window : shownWindowsOf(driver.display(), pid)) {
          if (before.contains(window.window)) continue;
          const std::string name = windowName(driver.display(), window.window);
          for (std::string_view ending : endings)
            if (name.starts_with(ending)) {
              said = name;
              return true;
            }
        }
        return false;
      },
      pressBound);
  return shown ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
}

// User and system time of the process so far, in seconds.
double processorSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command's name, which is in parentheses.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
  if (values.size() < 13) return 0;
  return double(std::stoll(values[11]) + std::stoll(values[12])) / double(::sysconf(_SC_CLK_TCK));
}

bool focus(XTestDriver& driver, unsigned long window) {
  for (int attempt = 0; attempt < 10 && driver.focusedWindow() != window; ++attempt) {
    driver.focus(window);
    waitFor([&] { return driver.focusedWindow() == window; }, 2);
  }
  return driver.focusedWindow() == window;
}

void BM_Press(benchmark::State& state) {
  const Case& c = cases()[std::size_t(state.range(0))];
  Application& app = application();
  XTestDriver driver;
  if (!app.up || !driver.connected()) {
    state.SkipWithError("no wrenfold on this desktop");
    return;
  }
  double first = 0;
  double next = 0;
  double cpu = 0;
  for (auto _ : state) {
    TargetWindow target;
    SelectionOwner owner(c.owner);
    const bool ready = target.ready() && owner.ready() && target.command("set words to keep") &&
                       target.command("select-all") && focus(driver, c.browser ? owner.window() : target.window());
    if (!ready) {
      state.SkipWithError("the desktop did not come up");
      return;
    }
    const double cpuBefore = processorSeconds(app.process->pid());
    std::string saidFirst;
    std::string saidNext;
    first = press(driver, app.process->pid(), c.key, saidFirst);
    cpu = processorSeconds(app.process->pid()) - cpuBefore;
    if (first < 0) {
      state.SkipWithError("the press never ended");
      return;
    }
    target.command("select-all");
    next = press(driver, app.process->pid(), c.key, saidNext);
    state.SetLabel(std::string(c.name) + ": " + saidFirst + " / " + saidNext);
    if (next < 0) {
      state.SkipWithError("the next press never ended");
      return;
    }
    state.SetIterationTime(first);
  }
  state.counters["press_s"] = first;
  state.counters["next_press_s"] = next;
  state.counters["cpu_s"] = cpu;
}

BENCHMARK(BM_Press)->DenseRange(0, 6)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void stopApplication() { running.reset(); }

}  // namespace
}  // namespace wf::test

int main(int argc, char** argv) {
  for (const auto& [name, path] : {std::pair{"WF_DESKTOP_TARGET", WF_DESKTOP_TARGET_PATH},
                                   std::pair{"WF_SELECTION_OWNER", WF_SELECTION_OWNER_PATH},
                                   std::pair{"QT_QPA_PLATFORM", "xcb"}})
    if (!std::getenv(name)) ::setenv(name, path, 1);
  // The desktop support waits on Qt's loop.
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wf::test::stopApplication();
  return 0;
}
