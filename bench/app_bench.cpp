// Starting the wrenfold program on Qt's offscreen platform, over a home
// holding a notebook of 10,000 entries and 200 shortcuts: the time from
// starting the process until it answers a second launch (which it does only
// once its tray icon is shown and its loop runs), and its resident memory
// then ("rss_mb").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/single_instance.h"
#include "app/keys/stored_shortcut_list.h"
#include "app/notebook/notebook_file.h"
#include "app/notebook/notebook_store.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/files.h"
#include "platform/base/paths.h"
#include "platform/posix/plist_user_defaults.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace wf {
namespace {

// A home as a long-time user has it.
struct Home {
  test::TempDir root;
  Paths paths = Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return root.path();
    return std::nullopt;
  });
  std::string runtime = root.mkdir("run");

  explicit Home(std::size_t entries, std::size_t shortcutCount) {
    ::chmod(runtime.c_str(), 0700);
    const std::string folder = NotebookStore::defaultDirectory(paths);
    ensurePrivateFolder(folder).value();
    writeFileAtomically(folder + "/notebook.json", NotebookFile::encode(bench::makeNotebook(entries, TimeZone::utc())).value(),
                        0600)
        .value();
    std::vector<Shortcut> shortcuts;
    std::uint64_t seed = shortcutCount;
    for (std::size_t i = 0; i < shortcutCount; ++i)
      shortcuts.emplace_back(Uuid::random(), Shortcut::noKey, "Snippet " + std::to_string(i),
                             ShortcutAction::insertCustomText(bench::filler(seed, 60)), true);
    PlistUserDefaults defaults(paths.standardDefaultsFile());
    defaults.setData("shortcuts", StoredShortcutList::encode(shortcuts).value());
    defaults.setInteger("shortcutsVersion", 13);
    defaults.flush();
  }

  std::vector<std::string> environment() const {
    return {"HOME=" + root.path(), "XDG_RUNTIME_DIR=" + runtime, "QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8",
            "PATH=/usr/bin:/bin"};
  }
};

pid_t launch(const std::vector<std::string>& environment) {
  std::vector<char*> env;
  for (const auto& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  char* argv[] = {const_cast<char*>(WF_APP_PROGRAM), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, WF_APP_PROGRAM, &actions, nullptr, argv, env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

double residentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_StartToTrayIcon(benchmark::State& state) {
  const bool smoke = std::getenv("WF_BENCH_SMOKE") != nullptr;
  Home home(smoke ? 100 : static_cast<std::size_t>(state.range(0)), smoke ? 20 : static_cast<std::size_t>(state.range(1)));
  const std::string socket = SingleInstance::socketFile(home.runtime);
  double rss = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = launch(home.environment());
    if (pid < 0) {
      state.SkipWithError("wrenfold did not start");
      return;
    }
    // Waits on the running instance's answer, with a generous bound.
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() - begin < std::chrono::seconds(60)) {
      answered = SingleInstance::handOver(socket, {}, 30) == SingleInstance::Handover::delivered;
      if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    rss = residentMegabytes(pid);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!answered) {
      state.SkipWithError("wrenfold did not answer");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["rss_mb"] = rss;
}
BENCHMARK(BM_StartToTrayIcon)->Args({10000, 200})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
