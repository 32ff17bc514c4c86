// The notebook window over notebooks of 1,000 and 100,000 entries: opening
// it until its first paint; the first keystroke in the search field of a
// window just opened, until the list shows the result; a later keystroke
// (filtering, sorting and laying out what is on screen, the floor of any
// keystroke); and folding the notebook's search texts, which the store does
// once, for the first search of all, and keeps current from then on.
// Offscreen; the window is 700 × 500 as it opens.
#include <benchmark/benchmark.h>

#include <QPixmap>
#include <memory>

#include "app/notebook/notebook_search_texts.h"
#include "app/notebook/notebook_store.h"
#include "app/notebook/ui/notebook_window.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/files.h"
#include "platform/posix/system_clock.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/fake_widget_center.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// A notebook of `count` entries in a temporary home, loaded by its store.
struct Notebook {
  explicit Notebook(std::size_t count)
      : paths(Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
          if (name == "HOME") return home.path();
          return std::nullopt;
        })) {
    defaults.setInteger(NotebookStore::mergeVersionKey, 2);
    ensurePrivateFolder(NotebookStore::defaultDirectory(paths)).value();
    writeFileAtomically(NotebookStore::defaultDirectory(paths) + "/notebook.json",
                        NotebookFile::encode(bench::makeNotebook(count, zone)).value(), 0600)
        .value();
    store = std::make_unique<NotebookStore>(NotebookStore::Services{
        .defaults = defaults, .widgetCenter = widgets, .clock = clock, .paths = paths, .timeZone = zone,
        .displayLocale = Locale("en_US")});
  }

  std::unique_ptr<NotebookWindow> openWindow() {
    auto window = std::make_unique<NotebookWindow>(NotebookWindow::Services{
        .store = *store,
        .pasteboard = pasteboard,
        .workspace = workspace,
        .mainQueue = scheduler,
        .clock = clock,
        .theme = [] { return Theme{CaretColour(CaretColour::iris).tones()}; },
        .timeZone = zone,
        .locale = Locale("en_US")});
    window->resize(NotebookWindow::minimumWidth, 500);
    window->show();
    return window;
  }

  test::TempDir home;
  TimeZone zone = *TimeZone::named("Europe/Berlin");
  Paths paths;
  InMemoryUserDefaults defaults;
  FakeWidgetCenter widgets;
  SystemClock clock;
  ManualScheduler scheduler;
  FakePasteboard pasteboard;
  FakeWorkspace workspace;
  std::unique_ptr<NotebookStore> store;
};

// Painting the window as its first frame would be.
void paint(QWidget& window) { benchmark::DoNotOptimize(window.grab()); }

void BM_NotebookWindowOpenToFirstPaint(benchmark::State& state) {
  Notebook notebook(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto window = notebook.openWindow();
    paint(*window);
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

void BM_NotebookSearchKeystroke(benchmark::State& state) {
  Notebook notebook(static_cast<std::size_t>(state.range(0)));
  auto window = notebook.openWindow();
  QLineEdit& search = window->searchField();
  search.setText(QStringLiteral("ca"));
  paint(*window->entryList().viewport());
  // Typing on: "caf" finds every note with "café", "cafe" none; each
  // keystroke alternates between the two.
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    search.setText(narrow ? QStringLiteral("cafe") : QStringLiteral("caf"));
    paint(*window->entryList().viewport());
  }
}

// A new window each time, given the moment a person takes to reach the
// search field (its idle work runs): its first keystroke finds the store's
// folded texts.
void BM_NotebookFirstSearchKeystroke(benchmark::State& state) {
  Notebook notebook(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto window = notebook.openWindow();
    paint(*window);
    notebook.scheduler.runPending();
    state.ResumeTiming();
    window->searchField().setText(QStringLiteral("c"));
    paint(*window->entryList().viewport());
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

// Folding the whole notebook's search texts, which the store does once (a
// day at a time while the first window is idle) and then keeps.
void BM_NotebookFoldSearchTexts(benchmark::State& state) {
  Notebook notebook(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    NotebookSearchTexts texts(notebook.store->entries());
    benchmark::DoNotOptimize(texts.day(""));
  }
}

#define WF_WINDOW_SIZES ->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_NotebookWindowOpenToFirstPaint) WF_WINDOW_SIZES;
BENCHMARK(BM_NotebookFirstSearchKeystroke) WF_WINDOW_SIZES;
BENCHMARK(BM_NotebookSearchKeystroke) WF_WINDOW_SIZES;
BENCHMARK(BM_NotebookFoldSearchTexts) WF_WINDOW_SIZES;

}  // namespace
}  // namespace wf
