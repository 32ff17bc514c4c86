// Every field that outside data fills, made long in the shapes that hurt,
// through every path that shows, serves or stores it: a path costs what it
// costs with the same field short, plus what its kind of work allows for
// the field's length.
//
// A case is a field in one shape. It makes four worlds (field_world.h),
// each with the field at one length: short (16 of the shape's units) twice,
// the first only to load fonts and fill Qt's caches, then L bytes and 2L.
// In each world it runs the field's paths in the table's order, each
// measured alone (memory_meter.h: no clock is read). Each measure of the 2L
// run is held to the short run's plus an allowance, and to the L run's plus
// what the extra L bytes allow. What a path may spend per byte of the field
// depends on what it does with it:
//
//   kind     what the path does with the field              bytes per byte of the field
//                                                           allocated  alive  resident
//   -------  ---------------------------------------------  ---------  -----  --------
//   line     shows a line of it, a title or a name                0      0        0
//   holds    shows a line and keeps the field for what a          8      4        4
//            click or a choice does with it (copy, insert):
//            once in its rows, once in the rows it replaces
//   whole    serves, stores or reads it whole: a few copies      64     24       24
//            (the clipboard's, the store's, the file's, the
//            search index's, a list of its lines), never one
//            per occurrence of a meeting (a series has 32 in
//            the world) or per comparison
//   laidOut  lays it all out in a view: Qt keeps glyphs,         64     24      128
//            advances and offsets for every character
//
// Over the short run each measure may also take a little (1 MiB of our
// allocations, 2 MiB resident), and from L to 2L it may always wander by a
// little (64 KiB of our allocations, 2 MiB resident), which is all a
// line-kind path may grow by. The resident size is the allocator's as much
// as ours: where it happened to put a world's earlier blocks, and whether a
// block freed on one thread is taken again before new pages are touched,
// move the same path's peak in a fresh world by as much as 1.9 MiB from run
// to run (a settings window drawn in fresh worlds of the same field, the
// menu holding a long note), loaded machine or not. The steps code counts
// for WorkMeter (bytes brought to NFC, a pattern's steps) may grow by 4 per
// byte on whole and laidOut paths and not at all on the others.
//
// Shapes: one unbroken run of a letter, line breaks only, white space only
// (spaces and tabs), and decomposed characters ("e" and a combining acute).
#include <gtest/gtest.h>

#include <QApplication>
#include <QSemaphore>
#include <QThreadPool>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/caret/caret_feedback.h"
#include "tests/long_fields/field_world.h"
#include "tests/long_fields/memory_meter.h"
#include "tests/support/case_name.h"

namespace wf::test {
namespace {

// ---- Shapes ----

struct Shape {
  const char* name;
  // One unit of the shape, repeated.
  std::string_view unit;

  std::string make(std::size_t bytes) const {
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    return text;
  }
};

const Shape shapes[] = {
    {"one unbroken run", "x"},
    {"line breaks only", "\n"},
    {"white space only", " \t"},
    {"decomposed characters", "e\u0301"},
};

// ---- Fields ----

struct Field {
  const char* name;
  std::function<void(FieldInputs&, std::string)> set;
  // L, the long run's length: 1 MiB, or what the field's file may hold.
  std::size_t longBytes = 1 << 20;
};

constexpr std::size_t promptFieldBytes = 100 << 10;

const Field noteText{"a note's text", [](FieldInputs& in, std::string v) { in.noteText = std::move(v); }};
const Field noteComment{"a note's comment", [](FieldInputs& in, std::string v) { in.noteComment = std::move(v); }};
const Field noteAppName{"a note's source app name",
                        [](FieldInputs& in, std::string v) { in.noteAppName = std::move(v); }};
// Its host: what the link's label shows.
const Field noteURL{"a note's URL", [](FieldInputs& in, std::string v) { in.noteURL = "https://" + v + "/page"; }};
const Field dayKeys{"the notebook's day keys", [](FieldInputs& in, std::string v) { in.dayKeysTail = std::move(v); }};
const Field meetingUID{"a meeting's UID", [](FieldInputs& in, std::string v) { in.meetingUID = std::move(v); }};
const Field meetingTitle{"a meeting's title", [](FieldInputs& in, std::string v) { in.meetingTitle = std::move(v); }};
const Field meetingLocation{"a meeting's location",
                            [](FieldInputs& in, std::string v) { in.meetingLocation = std::move(v); }};
const Field meetingOrganizer{"a meeting's organizer",
                             [](FieldInputs& in, std::string v) { in.meetingOrganizer = std::move(v); }};
const Field meetingDescription{"a meeting's description",
                               [](FieldInputs& in, std::string v) { in.meetingDescription = std::move(v); }};
const Field meetingAttendee{"a meeting's attendee",
                            [](FieldInputs& in, std::string v) { in.meetingAttendee = std::move(v); }};
const Field promptName{"a prompt's name", [](FieldInputs& in, std::string v) { in.promptName = std::move(v); },
                       promptFieldBytes};
const Field promptDescription{"a prompt's description",
                              [](FieldInputs& in, std::string v) { in.promptDescription = std::move(v); },
                              promptFieldBytes};
const Field promptBody{"a prompt's body", [](FieldInputs& in, std::string v) { in.promptBody = std::move(v); },
                       promptFieldBytes};
const Field snippet{"a snippet", [](FieldInputs& in, std::string v) { in.snippet = std::move(v); }};
const Field connectionName{"a connection's name",
                           [](FieldInputs& in, std::string v) { in.connectionName = std::move(v); }};
const Field schemeName{"a colour scheme's name", [](FieldInputs& in, std::string v) { in.schemeName = std::move(v); }};

// ---- Paths ----

struct Path {
  const char* name;
  // Readies the world for the path, unmeasured, and gives the step the
  // sweep measures: it answers false when it did not get to the field
  // (nothing listed, no file written, no picture).
  std::function<std::function<bool()>(FieldWorld&)> ready;
};

// A path with nothing to ready.
Path path(const char* name, std::function<bool(FieldWorld&)> run) {
  return {name, [run = std::move(run)](FieldWorld& w) { return std::function<bool()>([&run, &w] { return run(w); }); }};
}

bool drawn(const QImage& image) { return !image.isNull(); }

const Path notebookWindow = path("the notebook window", [](FieldWorld& w) { return drawn(w.notebookWindow()); });
const Path notebookSearch =
    path("the notebook window's search", [](FieldWorld& w) { return drawn(w.notebookWindow("column")); });
const Path menu = path("the menu", [](FieldWorld& w) { return drawn(w.menuWindow()); });
const Path widget = path("the widget", [](FieldWorld& w) { return drawn(w.widget()); });
const Path savedSelection = path("saving it as a selection, with Caret's message", [](FieldWorld& w) {
  w.saveSelection(w.inputs().noteText);
  return !w.drawCaretMessages().empty();
});
const Path caretMessage = path("Caret's message", [](FieldWorld& w) {
  w.state().showFeedback(CaretFeedback::saved(w.inputs().noteText));
  return !w.drawCaretMessages().empty();
});
const Path notebookStore =
    path("the notebook store: a note added, the file read at the next start", [](FieldWorld& w) {
      w.appendNote("One more note");
      w.reloadNotebook();
      return true;
    });
const Path trayToolTip = path("the tray's tooltip", [](FieldWorld& w) { return !w.trayToolTip().empty(); });

Path bridgeList(const char* name, std::string space) {
  return path(name, [space = std::move(space)](FieldWorld& w) {
    return w.call("list_files", {{"space", space}}).find("files") != std::string::npos;
  });
}
// Reads the first file of the space whose name holds `containing`; the
// listing that finds it is not measured.
Path bridgeRead(const char* name, std::string space, std::string containing = {}) {
  return {name, [space = std::move(space), containing = std::move(containing)](FieldWorld& w) {
            std::string target;
            for (const std::string& listed : w.listedNames(space)) {
              if (listed.find(containing) == std::string::npos) continue;
              target = listed;
              break;
            }
            return std::function<bool()>([&w, space, target] {
              return !target.empty() && !w.call("read_file", {{"space", space}, {"name", target}}).empty();
            });
          }};
}
const Path notebookList = bridgeList("the bridge's notebook list", "notebook");
const Path meetingsList = bridgeList("the bridge's meetings list", "meetings");
const Path promptsList = bridgeList("the bridge's prompts list", "prompts");
const Path snippetsList = bridgeList("the bridge's snippets list", "snippets");
const Path meetingRead = bridgeRead("the bridge's read of a meeting", "meetings");
const Path promptRead = bridgeRead("the bridge's read of a prompt", "prompts", "summarise");
const Path snippetRead = path("the bridge's read of the snippet", [](FieldWorld& w) {
  return !w.call("read_file", {{"space", "snippets"}, {"name", w.snippetFileName()}}).empty();
});
const Path notebookRead = path("the bridge's read of the note", [](FieldWorld& w) {
  return !w.call("read_file", {{"space", "notebook"}, {"name", w.noteFileName()}}).empty();
});
const Path bridgeCalls = path("eight calls of its assistant", [](FieldWorld& w) {
  bool answered = true;
  for (int i = 0; i < 8; ++i) answered = !w.call("list_spaces").empty() && answered;
  return answered;
});

const Path meetingsFetch = path("the meetings fetched again", [](FieldWorld& w) {
  w.refreshMeetings();
  return !w.state().meetingsStore().meetings().empty();
});
const Path notedMeetings = path("the check for meetings with a note", [](FieldWorld& w) {
  w.refreshNotedMeetings();
  return true;
});
const Path meetingNote = path("the meeting note's name and text, written", [](FieldWorld& w) {
  w.openMeetingNote(false);
  return !std::filesystem::is_empty(w.notesFolder());
});
const Path notionCopy = path("the copy for Notion", [](FieldWorld& w) {
  w.openMeetingNote(true);
  return w.harness().pasteboard.string().has_value();
});
const Path snippetPicker = path("the snippet picker", [](FieldWorld& w) { return drawn(w.snippetPicker()); });
const Path promptPicker = path("the prompt picker", [](FieldWorld& w) { return drawn(w.promptPicker()); });
const Path snippetInserted = path("the snippet typed", [](FieldWorld& w) {
  w.insertSnippet();
  return true;
});
const Path shortcutsSettings =
    path("the settings' shortcuts", [](FieldWorld& w) { return drawn(w.settingsWindow(SettingsTab::shortcuts)); });
const Path connectionsSettings = path("the settings' connections", [](FieldWorld& w) {
  return drawn(w.settingsWindow(SettingsTab::connections));
});
const Path generalSettings =
    path("the settings' colour scheme", [](FieldWorld& w) { return drawn(w.settingsWindow(SettingsTab::general)); });

// ---- The table ----

enum class Cost { line, holds, whole, laidOut };

struct Row {
  const Path* path;
  Cost cost;
  // How many times the path handles the field (calls of an assistant, each
  // of which authenticates and saves its connection): what it may allocate
  // is allowed that many times, what it keeps only once.
  int times = 1;
};

struct FieldRows {
  const Field* field;
  // In the order they run: paths that change the world come last.
  std::vector<Row> rows;
};

// The menu as it opens and the bridge's listing fetch the meetings again,
// so that what they show is current: for a meeting's fields they cost that
// fetch (the series' texts read whole, once for the series: a note's key
// holds its uid), and their rows what a line shows on top of it.
constexpr Cost fetchesMeetings = Cost::whole;

const FieldRows table[] = {
    {&noteText,
     {{&notebookWindow, Cost::laidOut},
      {&notebookSearch, Cost::laidOut},
      {&menu, Cost::holds},
      {&widget, Cost::whole},
      {&caretMessage, Cost::line},
      {&notebookList, Cost::line},
      {&notebookRead, Cost::whole},
      {&savedSelection, Cost::whole},
      {&notebookStore, Cost::whole}}},
    {&noteComment,
     {{&notebookWindow, Cost::laidOut},
      {&menu, Cost::holds},
      {&widget, Cost::whole},
      {&notebookList, Cost::line},
      {&notebookRead, Cost::whole}}},
    {&noteAppName,
     {{&notebookWindow, Cost::whole},
      {&menu, Cost::holds},
      {&widget, Cost::whole},
      {&notebookList, Cost::line},
      {&notebookRead, Cost::whole},
      {&notebookStore, Cost::whole}}},
    {&noteURL,
     {{&notebookWindow, Cost::whole},
      {&notebookSearch, Cost::whole},
      {&widget, Cost::whole},
      {&notebookRead, Cost::whole}}},
    {&dayKeys,
     {{&notebookWindow, Cost::whole},
      {&menu, Cost::whole},
      {&widget, Cost::whole},
      {&notebookList, Cost::whole},
      {&notebookStore, Cost::whole}}},
    {&meetingUID,
     {{&menu, fetchesMeetings},
      {&meetingsList, fetchesMeetings},
      {&meetingRead, Cost::whole},
      {&meetingsFetch, Cost::whole},
      {&notedMeetings, Cost::whole},
      {&meetingNote, Cost::whole},
      {&notionCopy, Cost::whole}}},
    {&meetingTitle,
     {{&menu, fetchesMeetings},
      {&trayToolTip, Cost::line},
      {&meetingsList, fetchesMeetings},
      {&meetingRead, Cost::whole},
      {&meetingsFetch, Cost::whole},
      {&notedMeetings, Cost::whole},
      {&meetingNote, Cost::whole},
      {&notionCopy, Cost::whole}}},
    {&meetingLocation,
     {{&menu, fetchesMeetings},
      {&meetingRead, Cost::whole},
      {&meetingsFetch, Cost::whole},
      {&meetingNote, Cost::whole},
      {&notionCopy, Cost::whole}}},
    {&meetingOrganizer,
     {{&menu, fetchesMeetings}, {&meetingsFetch, Cost::whole}, {&meetingNote, Cost::whole}, {&notionCopy, Cost::whole}}},
    {&meetingDescription,
     {{&menu, fetchesMeetings}, {&meetingsFetch, Cost::whole}, {&meetingNote, Cost::whole}, {&notionCopy, Cost::whole}}},
    {&meetingAttendee,
     {{&menu, fetchesMeetings},
      {&meetingRead, Cost::whole},
      {&meetingsFetch, Cost::whole},
      {&meetingNote, Cost::whole},
      {&notionCopy, Cost::whole}}},
    {&promptName,
     {{&menu, Cost::whole}, {&promptPicker, Cost::whole}, {&promptsList, Cost::whole}, {&promptRead, Cost::whole}}},
    {&promptDescription,
     {{&menu, Cost::whole}, {&promptPicker, Cost::whole}, {&promptsList, Cost::whole}, {&promptRead, Cost::whole}}},
    {&promptBody,
     {{&menu, Cost::whole}, {&promptPicker, Cost::laidOut}, {&promptsList, Cost::whole}, {&promptRead, Cost::whole}}},
    {&snippet,
     {{&menu, Cost::holds},
      {&snippetPicker, Cost::holds},
      {&snippetsList, Cost::line},
      {&snippetRead, Cost::whole},
      {&shortcutsSettings, Cost::laidOut},
      {&snippetInserted, Cost::whole}}},
    {&connectionName, {{&connectionsSettings, Cost::line}, {&bridgeCalls, Cost::whole, 8}}},
    {&schemeName, {{&generalSettings, Cost::line}, {&menu, Cost::line}}},
};

struct Case {
  std::string name;
  const FieldRows* rows;
  const Shape* shape;
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const FieldRows& rows : table)
    for (const Shape& shape : shapes) all.push_back({std::string(rows.field->name) + ", " + shape.name, &rows, &shape});
  return all;
}

// ---- Bounds ----

constexpr double kibibyte = 1024;
constexpr double mebibyte = 1024 * kibibyte;

struct Measure {
  const char* what;
  std::size_t MemoryUse::* value;
  // Bytes per byte of the field, by kind of work (line, holds, whole,
  // laidOut).
  double perByte[4];
  // What the 2L run may take over the short run besides.
  double overShort;
  // What the 2L run may take over the L run besides.
  double wander;
};

// Steps of counted work (bringing text to NFC, a pattern's matching), per
// byte of the field, by kind of work.
constexpr double stepsPerByte[4] = {0, 0, 4, 4};

const Measure measures[] = {
    {"bytes allocated", &MemoryUse::allocated, {0, 8, 64, 64}, mebibyte, 64 * kibibyte},
    {"bytes alive at once", &MemoryUse::peakLive, {0, 4, 24, 24}, mebibyte, 64 * kibibyte},
    {"resident memory", &MemoryUse::peakResident, {0, 4, 24, 128}, 2 * mebibyte, 2 * mebibyte},
};

// What each path of a field costs in one world.
std::vector<MemoryUse> runPaths(const FieldRows& rows, const Shape& shape, std::size_t bytes) {
  FieldInputs inputs;
  rows.field->set(inputs, shape.make(bytes));
  FieldWorld world(inputs);
  std::vector<MemoryUse> uses;
  for (const Row& row : rows.rows) {
    const std::function<bool()> step = row.path->ready(world);
    MemoryMeter meter;
    const bool ran = step();
    uses.push_back(meter.stop());
    EXPECT_TRUE(ran) << row.path->name << " did not get to the field, " << bytes << " bytes";
    world.settle();
  }
  return uses;
}

// Qt's raster engine fills large areas on the global thread pool. A pool as
// wide as the machine starts its threads when a loaded machine happens to
// leave them all busy, and lets them go after 30 idle seconds, and each start
// allocates: a run would count a start in one world and none in the next.
// A few threads, all started before the first world and kept, make the
// count the same on any machine and under any load.
class SteadyThreadPool : public testing::Environment {
 public:
  void SetUp() override {
    constexpr int threads = 4;
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    pool.setMaxThreadCount(threads);
    QSemaphore started, go, finished;
    for (int i = 0; i < threads; ++i)
      pool.start([&] {
        started.release();
        go.acquire();
        finished.release();
      });
    started.acquire(threads);
    go.release(threads);
    finished.acquire(threads);
  }
};

const testing::Environment* const steadyThreadPool = testing::AddGlobalTestEnvironment(new SteadyThreadPool);

class LongFields : public testing::TestWithParam<Case> {};

TEST_P(LongFields, CostNoMoreThanTheirKindOfWorkAllows) {
  const FieldRows& rows = *GetParam().rows;
  const Shape& shape = *GetParam().shape;
  const std::size_t shortBytes = 16 * shape.unit.size();
  const double length = double(rows.field->longBytes);

  (void)runPaths(rows, shape, shortBytes);
  const std::vector<MemoryUse> shortUses = runPaths(rows, shape, shortBytes);
  const std::vector<MemoryUse> longUses = runPaths(rows, shape, rows.field->longBytes);
  const std::vector<MemoryUse> longerUses = runPaths(rows, shape, 2 * rows.field->longBytes);

  for (std::size_t i = 0; i < rows.rows.size(); ++i) {
    const Row& row = rows.rows[i];
    SCOPED_TRACE(std::string("through ") + row.path->name);
    const MemoryUse& shortUse = shortUses.at(i);
    const MemoryUse& longUse = longUses.at(i);
    const MemoryUse& longerUse = longerUses.at(i);
    std::printf("%s\n  short: %s\n  L:     %s\n  2L:    %s\n", row.path->name, shortUse.describe().c_str(),
                longUse.describe().c_str(), longerUse.describe().c_str());
    for (const Measure& measure : measures) {
      const double perByte =
          measure.perByte[static_cast<int>(row.cost)] * (measure.value == &MemoryUse::allocated ? row.times : 1);
      const double shortCost = double(shortUse.*measure.value);
      const double longCost = double(longUse.*measure.value);
      const double longerCost = double(longerUse.*measure.value);
      EXPECT_LE(longerCost, shortCost + measure.overShort + perByte * 2 * length)
          << measure.what << " over the short field's";
      EXPECT_LE(longerCost - longCost, perByte * length + measure.wander) << measure.what << " growing with the field";
    }
    EXPECT_LE(double(longerUse.steps), double(shortUse.steps) + stepsPerByte[static_cast<int>(row.cost)] * 2 * length)
        << "counted steps";
  }
}

INSTANTIATE_TEST_SUITE_P(Sweep, LongFields, testing::ValuesIn(cases()), CaseName{});

}  // namespace
}  // namespace wf::test
