// The notebook widget's rebuild as the running widget does it when the
// notebook changes: the timeline read afresh from the notebook file (every
// entry read and checked, only the newest kept) and drawn into its image.
// Beside each, its floor in the same run: the same rebuild of an empty
// notebook (what Qt and drawing cost whatever the notebook holds, and the
// resident memory of a widget that shows nothing), and reading the file's
// bytes alone.
//
//   BM_WidgetRebuild/100000    a notebook of 100,000 entries, medium family
//   BM_WidgetRebuild/0         the same widget over an empty notebook
//   BM_WidgetLongNote/10       a notebook whose newest note is 10 MB, small
//                              family (its card shows four lines)
//   BM_WidgetLongNote/0        the same with a short note
//   BM_WidgetBlankCellsNote/8  a notebook whose newest note is 8 MB of empty
//                              spreadsheet cells (tabs and line breaks, no
//                              word), small family
//   BM_WidgetBlankCellsNote/0  the same with a short note
//   BM_WidgetBlankCellsNoteReadFloor/8  that notebook's file read and
//                              decoded, nothing kept: the floor
//   BM_WidgetParagraphThenNoBreakCellsNote/8   a paragraph, then 8 MB of
//                              empty cells that hold no-break spaces
//   BM_WidgetParagraphThenNoBreakCellsNote/0   the same with a short note
//   BM_WidgetLineBreaksNoteFirstRender/50   the widget started over a notebook
//                              whose newest note is 50 MB of line breaks (a
//                              spreadsheet's empty rows selected whole), small
//                              family, to its first image, in a process just
//                              started: wall time and "peak_MB", the most
//                              memory the process held above what it held
//                              before
//   BM_WidgetLineBreaksNoteFirstRender/0    the same with a short note
//   BM_WidgetLineBreaksNoteReadFloor/50     that notebook's file read and
//                              decoded, nothing kept, in a process just
//                              started: the floor of any start over it
//
// "resident_MB" is the whole process's resident memory after the rebuild,
// with nothing else of the benchmark held (run one benchmark per process,
// with --benchmark_filter, for a figure that means the widget's).
#include <benchmark/benchmark.h>

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/probe_process.h"
#include "bench/support/resident_memory.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/files.h"
#include "platform/fake/fake_directory_watcher.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/temp_dir.h"
#include "widget/notebook_widget_host.h"
#include "widget/notebook_widget_provider.h"
#include "widget/widget_family.h"
#include "widget/widget_notebook_entry.h"
#include "widget/ui/notebook_widget_drawing.h"

namespace wf {
namespace {

struct Widget {
  explicit Widget(const std::string& notebook, WidgetFamily family) : family(family) {
    writeFileAtomically(container + "/notebook.json", notebook, 0600).value();
    fileBytes = notebook.size();
  }

  // One rebuild: the timeline made afresh and drawn.
  void rebuild() {
    host->reloadTimeline();
    image = NotebookWidgetDrawing::of(host->entry().value(), family, WidgetColorScheme::light, Calendar::current(),
                                      Locale::current())
                .image();
  }

  void start() {
    host = std::make_unique<NotebookWidgetHost>(NotebookWidgetHost::Services{scheduler, watcher}, provider,
                                                NotebookWidgetHost::Options{family, {container}, nullptr});
  }

  test::TempDir home;
  std::string container = home.mkdir("container");
  std::size_t fileBytes = 0;
  WidgetFamily family;
  ManualScheduler scheduler;
  FakeDirectoryWatcher watcher;
  InMemoryUserDefaults suite;
  NotebookWidgetProvider provider{scheduler, {container, &suite}};
  std::unique_ptr<NotebookWidgetHost> host;
  QImage image;
};

void report(benchmark::State& state, const Widget& widget) {
  state.counters["file_MB"] = static_cast<double>(widget.fileBytes) / 1e6;
  state.counters["resident_MB"] = static_cast<double>(bench::residentBytes()) / 1e6;
  state.counters["entries_shown"] = static_cast<double>(widget.host->entry().value().entries.size());
}

void BM_WidgetRebuild(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Widget widget(count ? NotebookFile::encode(bench::makeNotebook(count, TimeZone::utc())).value() : "{}",
                WidgetFamily::systemMedium);
  widget.start();
  for (auto _ : state) widget.rebuild();
  report(state, widget);
}
BENCHMARK(BM_WidgetRebuild)->Arg(100000)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the notebook's bytes, which any rebuild does first.
void BM_WidgetRebuildReadFloor(benchmark::State& state) {
  Widget widget(NotebookFile::encode(bench::makeNotebook(static_cast<std::size_t>(state.range(0)), TimeZone::utc()))
                    .value(),
                WidgetFamily::systemMedium);
  for (auto _ : state) benchmark::DoNotOptimize(readFileCapped(widget.container + "/notebook.json", 1 << 30));
  state.counters["file_MB"] = static_cast<double>(widget.fileBytes) / 1e6;
}
BENCHMARK(BM_WidgetRebuildReadFloor)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file of 20 ordinary entries and, newest, one note of `text`.
std::string notebookWithNewestNote(std::string text) {
  NotebookDays days = bench::makeNotebook(20, TimeZone::utc());
  NotebookEntry note{Uuid::random(), std::move(text), std::nullopt, Date{800000000.0}, false, std::nullopt};
  days["2026-01-01"].push_back(std::move(note));
  return NotebookFile::encode(days).value();
}

// A widget over that file.
void rebuildWithNewestNote(benchmark::State& state, std::string text) {
  Widget widget(notebookWithNewestNote(std::move(text)), WidgetFamily::systemSmall);
  widget.start();
  for (auto _ : state) widget.rebuild();
  report(state, widget);
}

// What any rebuild over the widget's file does first: its bytes read, and
// every entry decoded and checked, none kept.
bool readAndDecode(const Widget& widget) {
  struct KeepNothing final : NotebookFile::Visitor {
    void day(const std::string&) override {}
    void entry(NotebookEntry&, std::string_view) override {}
  };
  KeepNothing nothing;
  return NotebookFile::decode(readFileCapped(widget.container + "/notebook.json", 1 << 30).value(), nothing)
      .has_value();
}

void readAndDecodeNotebookWithNewestNote(benchmark::State& state, std::string text) {
  Widget widget(notebookWithNewestNote(std::move(text)), WidgetFamily::systemSmall);
  for (auto _ : state) benchmark::DoNotOptimize(readAndDecode(widget));
  state.counters["file_MB"] = static_cast<double>(widget.fileBytes) / 1e6;
}

void BM_WidgetLongNote(benchmark::State& state) {
  const auto megabytes = static_cast<std::size_t>(state.range(0));
  std::uint64_t seed = 7;
  rebuildWithNewestNote(state, megabytes ? bench::filler(seed, megabytes << 20) : "A short note.");
}
BENCHMARK(BM_WidgetLongNote)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A spreadsheet range of empty cells copied whole: nine tabs and a line
// break a row, 800,000 rows to the 8 MB.
std::string blankCells(std::size_t megabytes) {
  std::string cells;
  for (std::size_t rows = megabytes * 100'000; rows > 0; --rows) cells += "\t\t\t\t\t\t\t\t\t\n";
  return megabytes ? cells : "A short note.";
}
void BM_WidgetBlankCellsNote(benchmark::State& state) {
  rebuildWithNewestNote(state, blankCells(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_WidgetBlankCellsNote)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_WidgetBlankCellsNoteReadFloor(benchmark::State& state) {
  readAndDecodeNotebookWithNewestNote(state, blankCells(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_WidgetBlankCellsNoteReadFloor)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A paragraph one character short of what the widget keeps, then a table
// copied from a page whose empty cells each hold a no-break space: five
// cells a row, 15 bytes, 8 MB of them.
void BM_WidgetParagraphThenNoBreakCellsNote(benchmark::State& state) {
  const auto megabytes = static_cast<std::size_t>(state.range(0));
  std::string text;
  if (megabytes) {
    text.assign(charactersShownIn(WidgetNotebookEntry::mostLines) - 1, 'w');
    for (std::size_t rows = megabytes * 1'000'000 / 15; rows > 0; --rows) text += "\u00A0\t\u00A0\t\u00A0\t\u00A0\t\u00A0\n";
  } else {
    text = "A short note.";
  }
  rebuildWithNewestNote(state, std::move(text));
}
BENCHMARK(BM_WidgetParagraphThenNoBreakCellsNote)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A spreadsheet's empty rows copied whole: line breaks and nothing else.
std::string lineBreaks(std::size_t megabytes) {
  return megabytes ? std::string(megabytes * 1'000'000, '\n') : "A short note.";
}

// In the probe: the notebook file written, then the widget started over it
// (its first timeline read from the file) and drawn, timed; or, the floor
// of any start over that file, its bytes read and decoded, none kept.
const bool lineBreaksProbeAdded = bench::addProbe(
    "line-breaks-note", [](const std::vector<std::string>& arguments) -> std::optional<std::function<bool()>> {
      if (arguments.size() != 2) return std::nullopt;
      auto widget = std::make_shared<Widget>(notebookWithNewestNote(lineBreaks(std::stoul(arguments[0]))),
                                             WidgetFamily::systemSmall);
      if (arguments[1] == "read") return [widget] { return readAndDecode(*widget); };
      return [widget] {
        widget->start();
        widget->image = NotebookWidgetDrawing::of(widget->host->entry().value(), widget->family,
                                                  WidgetColorScheme::light, Calendar::current(), Locale::current())
                            .image();
        return !widget->image.isNull();
      };
    });

void lineBreaksNoteProbed(benchmark::State& state, const char* step) {
  bench::runProbeIterations(state, bench::probeArguments("line-breaks-note", {std::to_string(state.range(0)), step}));
}
void BM_WidgetLineBreaksNoteFirstRender(benchmark::State& state) { lineBreaksNoteProbed(state, "render"); }
void BM_WidgetLineBreaksNoteReadFloor(benchmark::State& state) { lineBreaksNoteProbed(state, "read"); }
BENCHMARK(BM_WidgetLineBreaksNoteFirstRender)->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WidgetLineBreaksNoteReadFloor)->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace wf
