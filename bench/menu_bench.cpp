// From the tray click to the menu window painted, over a heavy day: 200
// shortcuts, 500 of today's notes, 300 prompts and 20 meetings, on Qt's
// offscreen platform. The click makes the window (the router makes a new
// one each time the last was closed), shows it and paints it. And the open
// menu answering a change, with and without a note of 10 MB today.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "app/menu/ui/menu_test_day.h"

namespace wf {
namespace {

bool smoke() { return std::getenv("WF_BENCH_SMOKE") != nullptr; }

struct HeavyDay {
  test::MenuDay day;

  HeavyDay(int shortcuts, int notes, int prompts, int meetings) {
    day.state.hasAccessibility.set(true);
    std::vector<Shortcut> list = *day.state.shortcuts;
    for (int i = static_cast<int>(list.size()); i < shortcuts; ++i)
      list.emplace_back(Uuid::random(), Shortcut::noKey, "Snippet " + std::to_string(i),
                        ShortcutAction::insertCustomText("Snippet text number " + std::to_string(i)), true);
    day.state.shortcuts.set(std::move(list));
    for (int i = 0; i < notes; ++i) day.addNote(i * 9 / std::max(notes, 1), i % 60, "Note number " + std::to_string(i));
    std::vector<std::pair<std::string, std::string>> folder;
    for (int i = 0; i < prompts; ++i) folder.emplace_back("prompt-" + std::to_string(i), "Body {{selection}}");
    day.addPromptFolder(folder);
    day.allowCalendar();
    for (int i = 0; i < meetings; ++i) day.addMeeting("Meeting " + std::to_string(i), 9 + i % 9, (i * 7) % 60, 30);
    day.state.meetingsStore().refresh(day.h.scheduler.now());
    day.state.promptsStore().rescan();
    day.finishScans();
  }
};

void clickToPainted(benchmark::State& state, bool expanded) {
  const bool small = smoke();
  HeavyDay heavy(small ? 30 : 200, small ? 10 : 500, small ? 5 : 300, small ? 2 : 20);
  if (expanded)
    for (const MenuSection& section : heavy.day.state.menuSectionStore().sections())
      if (section.isCollapsed) heavy.day.state.menuSectionStore().toggleCollapsed(section.id);
  for (auto _ : state) {
    auto window = heavy.day.window();
    window->show();
    window->repaint();
    benchmark::DoNotOptimize(window->view().sections().linesModel().rowCount());
    state.PauseTiming();
    window.reset();
    heavy.day.finishScans();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_TrayClickToMenuPainted(benchmark::State& state) { clickToPainted(state, false); }
void BM_TrayClickToMenuPaintedAllExpanded(benchmark::State& state) { clickToPainted(state, true); }

// A bridge call made while the menu is open, on a realistic day with or
// without a note of 10 MB saved today (a captured article; the notebook file
// may be written by another program, and a saved selection has no cap): the
// call changes the state (here a section opens or closes), the menu renders
// its lines again and paints them before the main thread answers anything
// else. Each iteration is one such call, drawn from scratch.
void BM_MenuRefreshWithTodaysNote(benchmark::State& state) {
  test::MenuDay day;
  day.state.hasAccessibility.set(true);
  day.fillRealisticDay();
  const auto bytes = static_cast<std::size_t>(state.range(0));
  if (bytes > 0) {
    std::string article = "Captured article\n\n";
    for (int i = 0; article.size() < bytes; ++i)
      article += "Paragraph " + std::to_string(i) + " of the article, with a sentence or two of text in it.\n";
    day.addNote(8, 55, std::move(article));
  }
  auto window = day.window();
  window->show();
  day.finishScans();
  QApplication::processEvents();
  for (auto _ : state) {
    day.state.menuSectionStore().toggleCollapsed("shortcuts.keyCombo");
    QApplication::processEvents();
    window->repaint();
  }
}

BENCHMARK(BM_TrayClickToMenuPainted)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(smoke() ? 1 : 50);
BENCHMARK(BM_TrayClickToMenuPaintedAllExpanded)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(smoke() ? 1 : 50);
BENCHMARK(BM_MenuRefreshWithTodaysNote)
    ->Arg(0)
    ->Arg(smoke() ? 1'000'000 : 10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(smoke() ? 1 : 20);

}  // namespace
}  // namespace wf

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
