// Starting wrenfold on an X11 desktop with a tray (Xvfb and trayer, from the
// desktop tests' session.sh), side by side with the floor: startup_floor, a
// minimal Qt Widgets program with a QSystemTrayIcon built here with the same
// compiler. The home holds a notebook of 10,000 entries and 200 shortcuts
// (or, with note_bytes, 10,000 long notes of that size: 100 MB at 10,000),
// and each program has started in it once before. Launches of the two
// alternate, so both meet the same load on a shared machine. For each:
//   icon_ms  launch -> its tray icon is viewable inside the tray host
//   loop_ms  launch -> its event loop answers on the launch channel (a
//            second launch's handover for wrenfold; the floor answers the
//            same bytes from its loop)
//   rss_mb   resident memory a second after both, once start-up's deferred
//            work has run
//   libs     the shared objects it has mapped then
// Each figure is the median of the runs; "_floor" is the floor's and
// "_ratio" ours over the floor's. The label gives each figure's range.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/core/single_instance.h"
#include "bench/support/launched_program.h"
#include "bench/support/sample_home.h"

namespace wf {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto startBound = std::chrono::seconds(60);
constexpr auto settleTime = std::chrono::seconds(1);

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Watches the X server for a process's tray icon: a window of that process
// (by the _NET_WM_PID the toolkit sets) that another client has taken into
// a window of its own and that is viewable there. Windows of other clients
// can vanish while they are looked at; their errors are ignored.
class TrayIconWatch {
 public:
  TrayIconWatch() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    XSetErrorHandler(ignoreXErrors);
    root_ = DefaultRootWindow(display_);
    pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~TrayIconWatch() {
    if (display_) XCloseDisplay(display_);
  }
  TrayIconWatch(const TrayIconWatch&) = delete;
  TrayIconWatch& operator=(const TrayIconWatch&) = delete;

  bool connected() const { return display_ != nullptr; }

  // Forgets the windows of earlier launches.
  void reset() {
    XSync(display_, True);
    created_.clear();
  }

  // When the icon of `pid` became viewable; none by `deadline`.
  std::optional<Clock::time_point> waitForIcon(pid_t pid, Clock::time_point deadline) {
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (Clock::now() < deadline) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root_) {
          // Its own map and reparent from now on; what happened before this
          // is read below.
          XSelectInput(display_, event.xcreatewindow.window, StructureNotifyMask);
          created_.insert(event.xcreatewindow.window);
        }
      }
      const auto now = Clock::now();
      for (Window window : created_)
        if (isIconOf(window, pid)) return now;
      // Viewable also waits on the tray's own window around the icon, which
      // sends us nothing: look again shortly.
      ::poll(&connection, 1, 1);
    }
    return std::nullopt;
  }

 private:
  bool isIconOf(Window window, pid_t pid) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root_) return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool ours = XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
    if (data) XFree(data);
    return ours;
  }

  Display* display_;
  Window root_ = 0;
  Atom pidAtom_ = 0;
  std::set<Window> created_;
};

struct Start {
  double iconMs = 0;
  double loopMs = 0;
  double residentMb = 0;
  double libraries = 0;
};

// Launches a program, waits for its tray icon and for its loop's answer on
// `socket`, lets it settle, reads its memory and stops it.
std::optional<Start> startOnce(TrayIconWatch& watch, const std::string& program,
                               const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                               const std::string& socket) {
  watch.reset();
  const auto begin = Clock::now();
  const auto deadline = begin + startBound;
  bench::LaunchedProgram launched(program, arguments, environment);
  if (!launched.started()) return std::nullopt;

  // A handover waits for the answer once it is connected, so it runs on a
  // thread of its own while this one reads the X server.
  std::atomic<bool> giveUp = false;
  std::optional<Clock::time_point> answeredAt;
  std::thread answering([&] {
    while (!giveUp && Clock::now() < deadline) {
      if (SingleInstance::handOver(socket, {}, 30) == SingleInstance::Handover::delivered) {
        answeredAt = Clock::now();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto iconAt = watch.waitForIcon(launched.pid(), deadline);
  if (!iconAt) giveUp = true;
  answering.join();
  if (!iconAt || !answeredAt) return std::nullopt;

  std::this_thread::sleep_for(settleTime);
  auto milliseconds = [begin](Clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at - begin).count();
  };
  Start start{milliseconds(*iconAt), milliseconds(*answeredAt), launched.residentMegabytes(),
              static_cast<double>(launched.mappedLibraries())};
  launched.stop();
  return start;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string range(const std::vector<double>& values) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  char text[64];
  std::snprintf(text, sizeof(text), "%.0f-%.0f", *low, *high);
  return text;
}

void BM_StartUpBesideFloor(benchmark::State& state) {
  const bool smoke = std::getenv("WF_BENCH_SMOKE") != nullptr;
  const std::size_t entries = smoke ? 100 : static_cast<std::size_t>(state.range(0));
  const std::size_t shortcuts = smoke ? 20 : static_cast<std::size_t>(state.range(1));
  const int runs = smoke ? 1 : static_cast<int>(state.range(2));
  const std::size_t noteBytes = smoke ? 0 : static_cast<std::size_t>(state.range(3));

  TrayIconWatch watch;
  if (!watch.connected()) {
    state.SkipWithError("no X display (run inside tests/desktop/session.sh --tray)");
    return;
  }
  bench::SampleHome home(entries, shortcuts, noteBytes);
  std::vector<std::string> environment = home.environment();
  for (const char* name : {"DISPLAY", "XAUTHORITY"})
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  environment.push_back("QT_QPA_PLATFORM=xcb");
  const std::string ourSocket = SingleInstance::socketFile(home.runtimeFolder());
  const std::string floorSocket = home.runtimeFolder() + "/floor.sock";

  auto ours = [&] { return startOnce(watch, WF_APP_PROGRAM, {}, environment, ourSocket); };
  auto floor = [&] { return startOnce(watch, WF_FLOOR_PROGRAM, {floorSocket}, environment, floorSocket); };

  for (auto _ : state) {
    // The first start in a home does what only a first start does; both
    // programs' files are in the page cache afterwards.
    if (!ours() || !floor()) {
      state.SkipWithError("a program did not show its icon or did not answer");
      return;
    }
    std::vector<Start> oursStarts;
    std::vector<Start> floorStarts;
    for (int run = 0; run < runs; ++run) {
      const bool floorFirst = run % 2 == 1;
      std::optional<Start> first = floorFirst ? floor() : ours();
      std::optional<Start> second = floorFirst ? ours() : floor();
      if (!first || !second) {
        state.SkipWithError("a program did not show its icon or did not answer");
        return;
      }
      oursStarts.push_back(floorFirst ? *second : *first);
      floorStarts.push_back(floorFirst ? *first : *second);
    }
    auto figures = [](const std::vector<Start>& starts, double Start::*field) {
      std::vector<double> values;
      for (const Start& start : starts) values.push_back(start.*field);
      return values;
    };
    std::string label;
    auto report = [&](const std::string& name, double Start::*field) {
      const auto our = figures(oursStarts, field);
      const auto floors = figures(floorStarts, field);
      state.counters[name] = median(our);
      state.counters[name + "_floor"] = median(floors);
      label += (label.empty() ? "" : " ") + name + " " + range(our) + " floor " + range(floors);
      return median(our) / median(floors);
    };
    const double iconRatio = report("icon_ms", &Start::iconMs);
    const double loopRatio = report("loop_ms", &Start::loopMs);
    report("rss_mb", &Start::residentMb);
    report("libs", &Start::libraries);
    state.counters["icon_ratio"] = iconRatio;
    state.counters["loop_ratio"] = loopRatio;
    state.SetLabel(label);
    state.SetIterationTime(median(figures(oursStarts, &Start::iconMs)) / 1000.0);
  }
}
BENCHMARK(BM_StartUpBesideFloor)
    ->Args({10000, 200, 11, 0})
    // A notebook of 100 MB: 10,000 saved pages of 10 KB.
    ->Args({10000, 200, 3, 10000})
    ->ArgNames({"notes", "shortcuts", "runs", "note_bytes"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
