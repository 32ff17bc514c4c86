// The notebook window over notebooks of 1,000 and 100,000 entries: opening
// it until its first paint; the first keystroke after a start, typed as soon
// as the first window is painted, until the list shows the result (beside
// it, in the same iterations, the same keystroke typed again: the floor); a
// later keystroke (filtering, sorting and laying out what is on screen, the
// floor of any keystroke); and folding the notebook's search texts, which
// the store does once, for the first search of all, and keeps current from
// then on, beside a plain copy of the same bytes. And over one note of 1 MB
// and of 10 MB, one paragraph or an article of many: opening the window to
// its first paint beside one layout of the note's text alone (its floor),
// the pointer moving onto its card and off it, a repaint, and the first
// press on its text, which lays the selectable field over it (beside a
// press on a one-line note: its floor). And over one note that is a single
// word of 100 KB and of 1 MB, or 1 MB of words each just short of the
// longest a row wraps at word boundaries: opening the window to its first
// paint beside one layout of an ordinary article of 1 MB. And over one
// note whose application's name or page's host is 1 MB or 8 MB long:
// opening the window to its first paint beside the same note with an
// ordinary name and host. And over 1,000 notes of 10 KB: a letter typed
// while the entry list has the focus, which Qt's list takes as a search for
// a row that starts with it (beside the same letter over 1,000 notes of a
// few hundred bytes). And over 1,000 and 40,000 days whose keys are not
// dates but a hundred "é" each, written as "e" and a combining accent (1) or
// precomposed (0, the floor): opening the window to its first paint in a
// process just started, with "peak_MB", the most memory the process held
// above what it held before. Offscreen; the window is 700 × 500 as it
// opens; wall time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_search_texts.h"
#include "app/notebook/notebook_store.h"
#include "app/notebook/ui/notebook_window.h"
#include "bench/support/probe_process.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/date_format.h"
#include "platform/base/files.h"
#include "platform/base/free_memory.h"
#include "platform/base/mapped_block.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/thread_queues.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/fake_widget_center.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// A notebook in a temporary home, loaded by its store.
struct Notebook {
  // `count` entries of a few hundred bytes.
  explicit Notebook(std::size_t count) : Notebook(bench::makeNotebook(count, *TimeZone::named("Europe/Berlin"))) {}
  explicit Notebook(const NotebookDays& days)
      : paths(Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
          if (name == "HOME") return home.path();
          return std::nullopt;
        })) {
    defaults.setInteger(NotebookStore::mergeVersionKey, 2);
    ensurePrivateFolder(NotebookStore::defaultDirectory(paths)).value();
    writeFileAtomically(NotebookStore::defaultDirectory(paths) + "/notebook.json",
                        NotebookFile::encode(days).value(), 0600)
        .value();
    load();
  }

  // The store as a start makes it, from the file: nothing folded yet.
  void load() {
    store.reset();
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
        .background = pool,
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
  ThreadQueues pool;
  FakePasteboard pasteboard;
  FakeWorkspace workspace;
  std::unique_ptr<NotebookStore> store;
};

// Painting the window as its first frame would be.
void paint(QWidget& window) { benchmark::DoNotOptimize(window.grab()); }

// The first window after a start: each open meets a store just loaded from
// the file, in memory the process has not touched before. The window begins folding the search texts ahead on the pool
// only for a store that has not begun it, so with one store for all opens
// the first would pay for that and race the next ones, and later ones
// would pay nothing.
void BM_NotebookWindowOpenToFirstPaint(benchmark::State& state) {
  Notebook notebook(static_cast<std::size_t>(state.range(0)));
  std::unique_ptr<NotebookWindow> window;
  for (auto _ : state) {
    state.PauseTiming();
    window.reset();
    notebook.scheduler.runPending();
    // Waits for what the pool is still folding for the previous store.
    notebook.store.reset();
    returnFreeMemoryToSystem();
    notebook.load();
    state.ResumeTiming();
    window = notebook.openWindow();
    paint(*window);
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

// A key typed into the search field, as the keyboard delivers it.
void type(QWidget& field, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&field, &release);
}

// The time from a key to the list painted with its result, in seconds.
double keyToListPainted(NotebookWindow& window, Qt::Key key, const QString& text) {
  const auto start = std::chrono::steady_clock::now();
  type(window.searchField(), key, text);
  paint(*window.entryList().viewport());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// After a start (a new store loaded from the file, in memory the process
// has not touched before: what earlier iterations freed, the pool threads'
// included, goes back to the system first), the first window is opened and
// painted and the person types at once: the key comes before any idle work
// of the window has run. Beside it, "again_ms": the same key typed again in
// the same window (the first one taken back), which finds everything made:
// the floor of the first.
void BM_NotebookFirstSearchKeystroke(benchmark::State& state) {
  Notebook notebook(static_cast<std::size_t>(state.range(0)));
  double again = 0;
  for (auto _ : state) {
    notebook.store.reset();
    returnFreeMemoryToSystem();
    notebook.load();
    auto window = notebook.openWindow();
    paint(*window);
    window->searchField().setFocus();
    state.SetIterationTime(keyToListPainted(*window, Qt::Key_C, QStringLiteral("c")));
    type(window->searchField(), Qt::Key_Backspace, QString());
    paint(*window->entryList().viewport());
    again += keyToListPainted(*window, Qt::Key_C, QStringLiteral("c"));
    window.reset();
    notebook.scheduler.runPending();
  }
  state.counters["again_ms"] = benchmark::Counter(again * 1000, benchmark::Counter::kAvgIterations);
}

// Folding the whole notebook's search texts, which the store does once
// (ahead on the pool while the first window opens) and then keeps; into
// memory not touched before, as after a start.
void BM_NotebookFoldSearchTexts(benchmark::State& state) {
  Notebook notebook(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    returnFreeMemoryToSystem();
    state.ResumeTiming();
    auto texts = std::make_unique<NotebookSearchTexts>(notebook.store->entries());
    benchmark::DoNotOptimize(texts->day(""));
    state.PauseTiming();
    texts.reset();
    state.ResumeTiming();
  }
}

// The floor of folding: the same texts copied as they are into one buffer
// of their total size, as the folded texts lie in a few shared blocks. Like
// the first fold after a start, the copy writes into memory the process has
// not touched before, a block mapped as the fold's own blocks are (and so
// on large pages where they are): filling fresh memory costs far more than
// the copy on some machines, and the floor pays for it as the fold does.
void BM_NotebookCopySearchTexts(benchmark::State& state) {
  Notebook notebook(static_cast<std::size_t>(state.range(0)));
  std::size_t total = 0;
  for (const auto& [key, entries] : notebook.store->entries()) {
    for (const NotebookEntry& entry : entries) {
      total += entry.text.size();
      if (!entry.source) continue;
      total += entry.source->appName.size();
      if (entry.source->url) total += entry.source->url->size();
    }
  }
  const auto append = [](char* out, std::string_view text) { return std::ranges::copy(text, out).out; };
  for (auto _ : state) {
    state.PauseTiming();
    returnFreeMemoryToSystem();
    state.ResumeTiming();
    MappedBlock copy(total);
    char* out = copy.data();
    for (const auto& [key, entries] : notebook.store->entries()) {
      for (const NotebookEntry& entry : entries) {
        out = append(out, entry.text);
        if (!entry.source) continue;
        out = append(out, entry.source->appName);
        if (entry.source->url) out = append(out, *entry.source->url);
      }
    }
    benchmark::DoNotOptimize(copy.data());
  }
}

// One note of `text`, saved from a browser.
NotebookDays browserNote(std::string text) {
  NotebookEntry entry;
  entry.id = Uuid::random();
  entry.text = std::move(text);
  entry.timestamp = Date{700000000.0};
  entry.source = NoteSource{"Firefox", "org.mozilla.firefox", "https://example.org/long"};
  NotebookDays days;
  days[formatDate(entry.timestamp, "yyyy-MM-dd", *TimeZone::named("Europe/Berlin"))].push_back(std::move(entry));
  return days;
}

// One note of `kilobytes` thousand bytes, saved from a browser: with
// `paragraphs`, an article (a line break every 600 bytes or so); without,
// one paragraph (a minified page, a log without line breaks).
NotebookDays longNote(std::size_t kilobytes, bool paragraphs) {
  std::uint64_t seed = kilobytes;
  std::string text;
  while (text.size() < kilobytes * 1000) {
    if (!text.empty()) text.push_back(paragraphs ? '\n' : ' ');
    text += bench::filler(seed, paragraphs ? 600 : kilobytes * 1000);
  }
  return browserNote(std::move(text));
}

// The long note's row: its first entry row.
int longNoteRow(NotebookWindow& window) {
  for (int row = 0; row < window.entryModel().rowCount(); ++row)
    if (window.entryModel().entry(row)) return row;
  return -1;
}

// One layout of `text` as the long note's row lays out its text (the same
// font and width), in a document made afresh, in seconds.
double rowLayoutTime(NotebookWindow& window, const std::string& text) {
  auto& list = window.entryList();
  const int row = longNoteRow(window);
  const int width = window.entryDelegate()
                        .partRect(list.rowOption(row), list.model()->index(row, 0), NotebookEntryDelegate::Part::text)
                        .width();
  const QFont font = window.entryDelegate().textFont(list.font());
  const auto start = std::chrono::steady_clock::now();
  auto document = NotebookEntryDelegate::textDocument(QString::fromStdString(text), font, width);
  benchmark::DoNotOptimize(document->size());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  document.reset();
  return seconds;
}

// The window opened over the notebook after a start (its store loaded
// afresh from the file, in memory the process has not touched before) and
// painted; `seconds` is the time from opening to the first paint.
std::unique_ptr<NotebookWindow> openAfterStart(Notebook& notebook, double& seconds) {
  notebook.store.reset();
  returnFreeMemoryToSystem();
  notebook.load();
  const auto start = std::chrono::steady_clock::now();
  auto window = notebook.openWindow();
  paint(*window);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return window;
}

// Closes the window, and runs what it left queued.
void close(Notebook& notebook, std::unique_ptr<NotebookWindow>& window) {
  window.reset();
  notebook.scheduler.runPending();
}

// Seconds from opening the window after a start to its first paint; the
// window closed after.
double openAndCloseSeconds(Notebook& notebook) {
  double seconds = 0;
  auto window = openAfterStart(notebook, seconds);
  close(notebook, window);
  return seconds;
}

// Each iteration times opening the window over `notebook` and, beside it,
// over `ordinary`, each in a start: the second is "short_ms", the floor.
void timeOpeningBesideFloor(benchmark::State& state, Notebook& notebook, Notebook& ordinary) {
  double floor = 0;
  for (auto _ : state) {
    state.SetIterationTime(openAndCloseSeconds(notebook));
    floor += openAndCloseSeconds(ordinary);
  }
  state.counters["short_ms"] = benchmark::Counter(floor * 1000, benchmark::Counter::kAvgIterations);
}

// Opening the window over one long note until its first paint, in a start
// as BM_NotebookWindowOpenToFirstPaint makes it; beside it, "layout_ms": one
// layout of the note's text alone, as the row lays it out (the same font
// and width), in a document made afresh: the floor of the open.
void BM_NotebookWindowOpenLongNote(benchmark::State& state) {
  Notebook notebook(longNote(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
  double layout = 0;
  for (auto _ : state) {
    double seconds = 0;
    auto window = openAfterStart(notebook, seconds);
    state.SetIterationTime(seconds);
    layout += rowLayoutTime(*window, window->entryModel().entry(longNoteRow(*window))->text);
    close(notebook, window);
  }
  state.counters["layout_ms"] = benchmark::Counter(layout * 1000, benchmark::Counter::kAvgIterations);
}

// A note of `kilobytes` thousand letters and digits with no place to break
// a line: one word (a pasted key, a hash, an encoded blob), or with
// `wordLength`, words of that many characters, a space between them.
NotebookDays longWordsNote(std::size_t kilobytes, std::size_t wordLength) {
  std::string text;
  std::uint64_t seed = kilobytes;
  static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  while (text.size() < kilobytes * 1000) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const bool space = wordLength != 0 && text.size() % (wordLength + 1) == wordLength;
    text.push_back(space ? ' ' : alphabet[(seed >> 33) % alphabet.size()]);
  }
  return browserNote(std::move(text));
}

// Opening the window over a note of long words until its first paint, in a
// start as BM_NotebookWindowOpenToFirstPaint makes it; beside it,
// "article_ms": one layout of an ordinary article of 1 MB (many paragraphs
// of words) as the row lays its text out, in a document made afresh: what
// a megabyte costs when its words are words.
void BM_NotebookWindowOpenLongWords(benchmark::State& state) {
  Notebook notebook(longWordsNote(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1))));
  const std::string article = longNote(1000, true).begin()->second.front().text;
  double layout = 0;
  for (auto _ : state) {
    double seconds = 0;
    auto window = openAfterStart(notebook, seconds);
    state.SetIterationTime(seconds);
    layout += rowLayoutTime(*window, article);
    close(notebook, window);
  }
  state.counters["article_ms"] = benchmark::Counter(layout * 1000, benchmark::Counter::kAvgIterations);
}

// One short note saved from a browser whose application's name (`field`
// 0) or page's host (1) is `kilobytes` thousand bytes long, as a notebook
// file written by another program may hold; with 0, the name and host of an
// ordinary note.
NotebookDays longSourceNote(std::size_t kilobytes, std::int64_t field) {
  NotebookDays days = browserNote("A sentence worth keeping, quoted from the page.");
  NoteSource& source = *days.begin()->second.front().source;
  std::uint64_t seed = kilobytes;
  if (kilobytes > 0 && field == 0) source.appName = bench::filler(seed, kilobytes * 1000);
  if (kilobytes > 0 && field == 1) {
    std::string host;
    while (host.size() < kilobytes * 1000) host += "mirror-" + std::to_string(host.size() % 97) + ".";
    source.url = "https://" + host + "example.org/long";
  }
  return days;
}

// Opening the window over a note whose application's name or page's host
// is megabytes long, until its first paint, each in a start as
// BM_NotebookWindowOpenToFirstPaint makes it; beside it, "short_ms": the
// same note with an ordinary name and host, opened the same way in the
// same iterations: the floor.
void BM_NotebookWindowOpenLongSource(benchmark::State& state) {
  Notebook notebook(longSourceNote(static_cast<std::size_t>(state.range(0)), state.range(1)));
  Notebook ordinary(longSourceNote(0, state.range(1)));
  timeOpeningBesideFloor(state, notebook, ordinary);
}

// Opening the window over a note of `kilobytes` thousand line breaks (a
// spreadsheet's empty rows, selected whole) until its first paint, in a
// start as BM_NotebookWindowOpenToFirstPaint makes it; beside it,
// "short_ms": a note of one short sentence opened the same way in the same
// iterations: the floor.
void BM_NotebookWindowOpenLineBreaks(benchmark::State& state) {
  Notebook notebook(browserNote(std::string(static_cast<std::size_t>(state.range(0)) * 1000, '\n')));
  Notebook ordinary(browserNote("A sentence worth keeping, quoted from the page."));
  timeOpeningBesideFloor(state, notebook, ordinary);
}

// The window open over one long note, its first paint made: the pointer
// moving onto the note's card and off it again, each move with the repaint
// it asks for.
void BM_NotebookLongNotePointerMove(benchmark::State& state) {
  Notebook notebook(longNote(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
  auto window = notebook.openWindow();
  paint(*window);
  auto& list = window->entryList();
  const int row = longNoteRow(*window);
  const QRect text =
      window->entryDelegate().partRect(list.rowOption(row), list.model()->index(row, 0), NotebookEntryDelegate::Part::text);
  const QPoint onCard = text.topLeft() + QPoint(20, 5);
  // In the list's margin, beside the card.
  const QPoint offCard(NotebookEntryListView::padding / 2, onCard.y());
  bool on = false;
  for (auto _ : state) {
    on = !on;
    const QPoint at = on ? onCard : offCard;
    QMouseEvent move(QEvent::MouseMove, at, list.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    paint(*list.viewport());
  }
}

// The window open over one long note: the list painted again, as when
// another window uncovers it.
void BM_NotebookLongNoteRepaint(benchmark::State& state) {
  Notebook notebook(longNote(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
  auto window = notebook.openWindow();
  paint(*window);
  for (auto _ : state) paint(*window->entryList().viewport());
}

// A click of the left button at `at` in the list's viewport.
void click(NotebookEntryListView& list, QPoint at) {
  const QPoint global = list.viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &release);
}

// A point on the text of the entry row whose text is `length` bytes long.
QPoint onTextOf(NotebookWindow& window, std::size_t length) {
  auto& list = window.entryList();
  for (int row = 0; row < window.entryModel().rowCount(); ++row) {
    const NotebookEntry* entry = window.entryModel().entry(row);
    if (!entry || entry->text.size() != length) continue;
    return window.entryDelegate()
               .partRect(list.rowOption(row), list.model()->index(row, 0), NotebookEntryDelegate::Part::text)
               .topLeft() +
           QPoint(20, 5);
  }
  return {};
}

// In a window just opened over one long note and, above it, a one-line
// note, its first paint made: the first press on the long note's text (and
// the release) until the list is painted with the field that lets part of
// it be selected. Beside it, "rest_ms": what laying out the field leaves to
// the turns after the press, done at once; "floor_ms": then a press on the
// one-line note's text, painted.
void BM_NotebookLongNotePress(benchmark::State& state) {
  NotebookDays days = longNote(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  auto& day = days.begin()->second;
  const std::size_t longLength = day.front().text.size();
  NotebookEntry line;
  line.id = Uuid::random();
  line.text = "A one-line note";
  line.timestamp = day.front().timestamp.adding(60);
  day.push_back(line);
  Notebook notebook(days);
  double rest = 0;
  double floor = 0;
  for (auto _ : state) {
    auto window = notebook.openWindow();
    paint(*window);
    auto& list = window->entryList();
    const QPoint onLong = onTextOf(*window, longLength);
    const QPoint onLine = onTextOf(*window, line.text.size());

    auto start = std::chrono::steady_clock::now();
    click(list, onLong);
    paint(*list.viewport());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

    start = std::chrono::steady_clock::now();
    if (QTextEdit* field = list.selectableText()) benchmark::DoNotOptimize(field->document()->size());
    rest += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    start = std::chrono::steady_clock::now();
    click(list, onLine);
    paint(*list.viewport());
    floor += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    window.reset();
    notebook.scheduler.runPending();
  }
  state.counters["rest_ms"] = benchmark::Counter(rest * 1000, benchmark::Counter::kAvgIterations);
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000, benchmark::Counter::kAvgIterations);
}

// A letter no row starts with, typed while the entry list has the focus,
// until the list is painted again: Qt's list looks for the next row that
// starts with it, row after row. Over `count` notes of `bytes` bytes;
// beside it, "ordinary_ms": the same letter over as many notes of a few
// hundred bytes.
void BM_NotebookListKeystroke(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const TimeZone zone = *TimeZone::named("Europe/Berlin");
  Notebook notebook(bench::makeNotebookOfLongNotes(count, static_cast<std::size_t>(state.range(1)), zone));
  Notebook ordinary(count);
  auto window = notebook.openWindow();
  auto ordinaryWindow = ordinary.openWindow();
  paint(*window);
  paint(*ordinaryWindow);
  double ordinaryTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    type(window->entryList(), Qt::Key_Z, QStringLiteral("z"));
    paint(*window->entryList().viewport());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

    start = std::chrono::steady_clock::now();
    type(ordinaryWindow->entryList(), Qt::Key_Z, QStringLiteral("z"));
    paint(*ordinaryWindow->entryList().viewport());
    ordinaryTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ordinary_ms"] = benchmark::Counter(ordinaryTime * 1000, benchmark::Counter::kAvgIterations);
}

// `count` days of one short note each, keyed by a hundred "é" and the day's
// number: the accent combining (decomposed) or precomposed.
NotebookDays accentedDays(std::size_t count, bool decomposed) {
  std::string accents;
  for (int i = 0; i < 100; ++i) accents += decomposed ? "e\u0301" : "\u00E9";
  NotebookDays days;
  for (std::size_t day = 0; day < count; ++day) {
    const Date at{800'000'000.0 + 60.0 * static_cast<double>(day)};
    days[accents + std::to_string(day)].push_back(
        NotebookEntry{Uuid::random(), "Note " + std::to_string(day), std::nullopt, at, false, std::nullopt});
  }
  return days;
}

// In the probe: the notebook file written and loaded by its store, then the
// window opened over it to its first paint, timed.
struct AccentedDaysWindow {
  explicit AccentedDaysWindow(const NotebookDays& days) : notebook(days) {}
  ~AccentedDaysWindow() { window.reset(); }
  Notebook notebook;
  std::unique_ptr<NotebookWindow> window;
};
const bool accentedDaysProbeAdded = bench::addProbe(
    "accented-days", [](const std::vector<std::string>& arguments) -> std::optional<std::function<bool()>> {
      if (arguments.size() != 2) return std::nullopt;
      auto opened = std::make_shared<AccentedDaysWindow>(accentedDays(std::stoul(arguments[0]), arguments[1] == "1"));
      return [opened] {
        opened->window = opened->notebook.openWindow();
        paint(*opened->window);
        return true;
      };
    });

void BM_NotebookWindowOpenAccentedDays(benchmark::State& state) {
  bench::runProbeIterations(
      state, bench::probeArguments("accented-days", {std::to_string(state.range(0)), std::to_string(state.range(1))}));
}

#define WF_WINDOW_SIZES ->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_NotebookWindowOpenToFirstPaint) WF_WINDOW_SIZES;
BENCHMARK(BM_NotebookFirstSearchKeystroke)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_NotebookSearchKeystroke) WF_WINDOW_SIZES;
BENCHMARK(BM_NotebookFoldSearchTexts) WF_WINDOW_SIZES;
BENCHMARK(BM_NotebookCopySearchTexts) WF_WINDOW_SIZES;
// Thousands of bytes of the long note; one paragraph (0) or many (1).
#define WF_LONG_NOTES ->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_NotebookWindowOpenLongNote) WF_LONG_NOTES->UseManualTime();
// Thousands of bytes of the note; the length of its words, or 0 for one
// word (4,095: the longest a row still wraps at word boundaries).
BENCHMARK(BM_NotebookWindowOpenLongWords)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1000, 4095})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// Thousands of bytes of the application's name (0) or the page's host (1).
BENCHMARK(BM_NotebookWindowOpenLongSource)
    ->ArgsProduct({{1000, 8000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// Thousands of line breaks of the note.
BENCHMARK(BM_NotebookWindowOpenLineBreaks)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_NotebookLongNotePointerMove) WF_LONG_NOTES->UseRealTime();
BENCHMARK(BM_NotebookLongNoteRepaint) WF_LONG_NOTES->UseRealTime();
// Each iteration opens a window, which for 10 MB takes seconds of its own.
BENCHMARK(BM_NotebookLongNotePress) WF_LONG_NOTES->UseManualTime()->Iterations(3);
// Days; whether their keys' accents are decomposed.
BENCHMARK(BM_NotebookWindowOpenAccentedDays)
    ->ArgsProduct({{1000, 40000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// Notes; bytes of each.
BENCHMARK(BM_NotebookListKeystroke)->Args({1000, 10000})->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace wf
