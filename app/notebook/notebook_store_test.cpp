/*
 * Exercises NotebookStore against a real folder, with a harness supplying the clock, the display
 * locale, scriptable file operations and a widget reload counter. A store loads its file while it
 * is being built, so a test that needs an existing notebook writes the file before calling
 * makeStore. Changes are then checked twice: in the store's entries and in the file, read back and
 * decoded. The rule behind the tests is that memory and file stay in step: a change is saved first
 * and published afterwards, and a failed save leaves both as they were. The harness clock starts
 * at 09:30:05 on 14 March 2026, which explains the literal day keys and stamps.
 */
#include "app/notebook/notebook_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/notebook/notebook_test_support.h"
#include "platform/base/diagnostics.h"
#include "platform/base/text.h"
#include "platform/base/work_meter.h"
#include "platform/fake/fake_background_queues.h"
#include "tests/support/file_checks.h"

namespace wf {
namespace {

using test::NotebookHarness;
using test::ScriptedFileOps;
using test::berlinTime;
using test::entryJson;
using test::pathExists;
using test::readFile;
using test::modeOf;
using test::textsOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

using test::entryIdA;
using test::entryIdB;

// A decoding failure is recorded with EXPECT because gtest's ASSERT macros work only in functions
// returning void. The caller then gets an empty map, so its own checks fail as well instead of
// reading a missing value. The error is formatted only when the check fails, so asking for it on
// success is no concern.
NotebookDays readDays(const std::string& path) {
  auto days = NotebookFile::decode(readFile(path));
  EXPECT_TRUE(days.has_value()) << days.error().description();
  return days.value_or(NotebookDays{});
}

// Advances the harness clock to a Berlin wall time.
void setClock(NotebookHarness& h, Date when) { h.clock.advance(when.timeIntervalSince(h.clock.now())); }

// Building a store on a fresh folder makes the folder, private to its owner, but no notebook: the
// file appears with the first successful save.
TEST(NotebookStore, FirstLaunchStartsEmptyAndTheFirstNoteCreatesThePrivateFile) {
  NotebookHarness h;
  auto store = h.makeStore();
  EXPECT_THAT(store->entries(), IsEmpty());
  EXPECT_EQ(store->filePath(), h.notebookPath());
  EXPECT_FALSE(pathExists(h.notebookPath()));
  EXPECT_EQ(modeOf(h.directory()), 0700u);

  ASSERT_TRUE(store->addEntry("Quote", std::nullopt, true, NoteSource{"Notes", "com.apple.Notes", std::nullopt}));
  EXPECT_EQ(modeOf(h.notebookPath()), 0600u);
  EXPECT_EQ(h.widgets.reloadCount(), 1);
  // There was no file to load, so there was nothing to back up; the save itself does not produce a
  // backup either.
  EXPECT_FALSE(pathExists(h.backupPath()));

  auto days = readDays(h.notebookPath());
  ASSERT_EQ(days.size(), 1u);
  const auto& entries = days.at("2026-03-14");
  ASSERT_EQ(entries.size(), 1u);
  // Comparing the id on disk with the one in memory shows that the saved entry is the published
  // one, not a second entry built with its own random id.
  EXPECT_EQ(entries[0].id, store->entries().at("2026-03-14")[0].id);
  EXPECT_EQ(entries[0].text, "Quote");
  EXPECT_EQ(entries[0].userComment, std::nullopt);
  EXPECT_EQ(entries[0].timestamp, h.clock.now());
  EXPECT_TRUE(entries[0].isHighlighted);
  EXPECT_EQ(entries[0].source, (NoteSource{"Notes", "com.apple.Notes", std::nullopt}));
}

// Two rules meet here: order within a day is the order of adding, even for notes in the same whole
// second, and the day key follows the Berlin date, not the UTC date.
TEST(NotebookStore, NotesOfOneSecondKeepTheirOrderAndLocalMidnightStartsANewDay) {
  NotebookHarness h;
  auto store = h.makeStore();
  // Starting at 23:59:59.25, the half-second steps give 23:59:59.75 and then a quarter of a second
  // past midnight. The first two notes therefore share a second and a day, while the third opens
  // 2026-03-15.
  setClock(h, berlinTime(2026, 3, 14, 23, 59, 59).adding(0.25));
  ASSERT_TRUE(store->addEntry("first", std::nullopt, false, std::nullopt));
  h.clock.advance(0.5);
  ASSERT_TRUE(store->addEntry("second", std::nullopt, false, std::nullopt));
  // 00:00:00.75 in Berlin, still 23:00 the day before in UTC.
  h.clock.advance(0.5);
  ASSERT_TRUE(store->addEntry("third", "why", false, std::nullopt));

  auto days = readDays(h.notebookPath());
  EXPECT_THAT(textsOf(days["2026-03-14"]), ElementsAre("first", "second"));
  EXPECT_THAT(textsOf(days["2026-03-15"]), ElementsAre("third"));
  EXPECT_EQ(days["2026-03-15"][0].userComment, "why");
  EXPECT_THAT(store->todayEntries(), ::testing::SizeIs(1));
}

// Pins down the order of a change: write the file, then tell the observers, with one will-change
// signal and one widget reload for each successful save.
TEST(NotebookStore, SavesEachChangeThenPublishesItOnce) {
  NotebookHarness h;
  auto store = h.makeStore();
  int willChange = 0;
  std::vector<std::size_t> published;
  std::vector<bool> onDiskWhenPublished;
  auto a = store->onWillChange([&] { ++willChange; });
  auto b = store->observeEntries([&](const NotebookDays& days) {
    std::size_t count = 0;
    for (const auto& [key, entries] : days) count += entries.size();
    published.push_back(count);
    // Records whether the file existed at the moment of the callback. The subscription call sees
    // false because nothing has been saved; the call for the first note must see true, which fails
    // if publishing comes before writing.
    onDiskWhenPublished.push_back(pathExists(h.notebookPath()));
  });
  ASSERT_THAT(published, ElementsAre(0u));  // the current value on subscription

  ASSERT_TRUE(store->addEntry("one", std::nullopt, false, std::nullopt));
  EXPECT_EQ(willChange, 1);
  EXPECT_THAT(onDiskWhenPublished, ElementsAre(false, true));

  ASSERT_TRUE(store->addEntry("two", std::nullopt, false, std::nullopt));
  auto id = store->entries().at("2026-03-14")[0].id;
  ASSERT_TRUE(store->toggleHighlight(id));
  EXPECT_EQ(willChange, 3);
  EXPECT_TRUE(store->entries().at("2026-03-14")[0].isHighlighted);

  // One change for an entry, also when the day it leaves empty goes with it:
  // nobody sees a day without entries.
  ASSERT_TRUE(store->deleteEntry(id));
  EXPECT_EQ(willChange, 4);
  // The first observer counts entries, so it could not tell an empty day from a removed one. This
  // one counts days: it gets 1 on subscribing and 0 after the last delete, with no extra call in
  // between.
  std::vector<std::size_t> dayCounts;
  auto c = store->observeEntries([&](const NotebookDays& days) { dayCounts.push_back(days.size()); });
  ASSERT_TRUE(store->deleteEntry(store->entries().at("2026-03-14")[0].id));
  EXPECT_EQ(willChange, 5);
  // Read from the left: the subscription, two adds, the toggle that leaves the count at 2, and two
  // deletes. A change published twice would show up as an additional number.
  EXPECT_THAT(published, ElementsAre(0u, 1u, 2u, 2u, 1u, 0u));
  EXPECT_THAT(dayCounts, ElementsAre(1u, 0u));
  EXPECT_EQ(h.widgets.reloadCount(), 5);
}

// A day goes with its last entry, both in memory and on disk. Once no day is left the file stays
// in place holding an empty object, so the next load finds valid JSON.
TEST(NotebookStore, DeletingTheLastEntriesRemovesTheirDaysAndLeavesAnEmptyObject) {
  NotebookHarness h;
  auto store = h.makeStore();
  ASSERT_TRUE(store->addEntry("today", std::nullopt, false, std::nullopt));
  h.clock.advance(86400);
  ASSERT_TRUE(store->addEntry("tomorrow", std::nullopt, false, std::nullopt));
  EXPECT_THAT(store->sortedDayKeys(), ElementsAre("2026-03-15", "2026-03-14"));

  ASSERT_TRUE(store->deleteEntry(store->entries().at("2026-03-14")[0].id));
  EXPECT_THAT(store->sortedDayKeys(), ElementsAre("2026-03-15"));
  EXPECT_EQ(readDays(h.notebookPath()).count("2026-03-14"), 0u);

  ASSERT_TRUE(store->deleteEntry(store->entries().at("2026-03-15")[0].id));
  EXPECT_THAT(store->entries(), IsEmpty());
  EXPECT_EQ(readFile(h.notebookPath()), "{}");
}

// An id that matches nothing counts as success, not as an error. The store must return before it
// signals, saves or reloads the widgets.
TEST(NotebookStore, UnknownIdsChangeAndWriteNothing) {
  NotebookHarness h;
  auto store = h.makeStore();
  ASSERT_TRUE(store->addEntry("kept", std::nullopt, false, std::nullopt));
  const std::string before = readFile(h.notebookPath());
  // Forgets the calls made by the first save, so that anything recorded below must come from the
  // two unknown ids.
  h.ops.calls.clear();
  int willChange = 0;
  auto subscription = store->onWillChange([&] { ++willChange; });

  Uuid unknown = Uuid::random();
  EXPECT_TRUE(store->toggleHighlight(unknown));
  EXPECT_TRUE(store->deleteEntry(unknown));
  EXPECT_EQ(willChange, 0);
  EXPECT_THAT(h.ops.calls, IsEmpty());
  EXPECT_EQ(h.widgets.reloadCount(), 1);
  EXPECT_EQ(readFile(h.notebookPath()), before);
}

// Ids are not required to be unique in a loaded file. A change by id applies to the first match
// and stops there, so the same id can be changed again to reach the next copy.
TEST(NotebookStore, DuplicateIdsAreKeptAndOnlyTheFirstCopyIsChanged) {
  NotebookHarness h;
  h.writeNotebookFile("notebook.json", std::string(R"({"2026-03-14":[)") + entryJson(entryIdA, "later", 100) +
                                           R"(],"2026-03-13":[)" + entryJson(entryIdA, "earlier", 50) + "," +
                                           entryJson(entryIdB, "other", 60) + "]}");
  auto store = h.makeStore();
  ASSERT_EQ(store->entries().size(), 2u);

  // Days are walked in key order, so the copy filed under the 13th is met first.
  ASSERT_TRUE(store->toggleHighlight(*Uuid::parse(entryIdA)));
  EXPECT_TRUE(store->entries().at("2026-03-13")[0].isHighlighted);
  EXPECT_FALSE(store->entries().at("2026-03-14")[0].isHighlighted);

  // The toggle left the copy under the 13th in place, so it is again the first match and is the
  // one deleted. That leaves \"other\" on the 13th and \"later\" on the 14th.
  ASSERT_TRUE(store->deleteEntry(*Uuid::parse(entryIdA)));
  auto days = readDays(h.notebookPath());
  EXPECT_THAT(textsOf(days["2026-03-13"]), ElementsAre("other"));
  EXPECT_THAT(textsOf(days["2026-03-14"]), ElementsAre("later"));
}

// Loading is lenient and leaves the file untouched: unknown fields, nulls, empty days and keys
// that are not dates are accepted. The file takes the store's own form only at the next save.
TEST(NotebookStore, LoadTakesTheFileAsItIsAndBacksUpExactlyWhatItRead) {
  NotebookHarness h;
  const std::string original = std::string("{\n  \"someday\": [],\n  \"2026-03-13\": [\n    ") +
                               R"({"id":"5b0c7a52-3e1d-4f7b-9c8e-2a6d4e1f0b11","text":"caf\u00e9","timestamp":5,)" +
                               R"("userComment":null,"pinned":true,"source":{"appName":"Notes","url":null}})" +
                               "\n  ]\n}\n";
  h.writeNotebookFile("notebook.json", original);
  // An older backup is planted to show that a successful load replaces it, not merely creates one
  // when none exists.
  h.writeNotebookFile("notebook.backup.json", "an older backup");
  auto store = h.makeStore();

  // Day keys are sorted as text in descending order, and letters come after digits, so \"someday\"
  // precedes the dates.
  EXPECT_THAT(store->sortedDayKeys(), ElementsAre("someday", "2026-03-13"));
  EXPECT_EQ(store->entries().at("2026-03-13")[0].text, "caf\xC3\xA9");
  EXPECT_EQ(readFile(h.backupPath()), original);
  EXPECT_EQ(modeOf(h.backupPath()), 0600u);
  EXPECT_EQ(readFile(h.notebookPath()), original);
  EXPECT_EQ(h.widgets.reloadCount(), 0);

  ASSERT_TRUE(store->addEntry("new", std::nullopt, false, std::nullopt));
  const std::string rewritten = readFile(h.notebookPath());
  // The rewrite is compact, drops the unknown \"pinned\" field and omits absent values instead of
  // writing null. The empty \"someday\" survives, since only deleting the last entry removes a
  // day. The id turns to upper case, the timestamp 5 becomes 5.0, and the missing highlight flag
  // is written as false.
  EXPECT_EQ(rewritten.find('\n'), std::string::npos);
  EXPECT_EQ(rewritten.find("pinned"), std::string::npos);
  EXPECT_EQ(rewritten.find("null"), std::string::npos);
  EXPECT_NE(rewritten.find(R"("someday":[])"), std::string::npos);
  EXPECT_NE(rewritten.find(R"({"id":"5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11","text":"café","timestamp":5.0,)"
                           R"("isHighlighted":false,"source":{"appName":"Notes"}})"),
            std::string::npos);
  // Saving makes no backup: it is the notebook as it was loaded.
  EXPECT_EQ(readFile(h.backupPath()), original);
}

// Start-up need not wait for the backup to reach the disk: given background
// queues, the store is loaded and saves at once, and the copy of the bytes
// it read is written there, even once the store is gone; the previous
// backup stands until then, and a change saved meanwhile is not in it.
TEST(NotebookStore, GivenBackgroundQueuesTheBackupOfTheLoadIsWrittenThere) {
  NotebookHarness h;
  FakeBackgroundQueues background;
  h.background = &background;
  // The space after the closing brace is deliberate: a backup made by encoding the entries again
  // would lose it, so the comparison at the end proves that the bytes read were copied.
  const std::string original =
      R"({"2026-03-13":[{"id":"5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11","text":"kept","timestamp":5}]} )";
  h.writeNotebookFile("notebook.json", original);
  h.writeNotebookFile("notebook.backup.json", "an older backup");
  auto store = h.makeStore();

  EXPECT_THAT(test::allTexts(store->entries()), ElementsAre("kept"));
  EXPECT_EQ(readFile(h.backupPath()), "an older backup");
  ASSERT_TRUE(store->addEntry("new", std::nullopt, false, std::nullopt));
  // Destroying the store before the queue runs shows that the pending copy holds what it needs and
  // does not reach back into the store.
  store.reset();
  EXPECT_EQ(readFile(h.backupPath()), "an older backup");

  // Exactly one task is waiting: the copy from the load. The save of \"new\" queued nothing.
  EXPECT_EQ(background.drainAll(), 1u);
  EXPECT_EQ(readFile(h.backupPath()), original);
  EXPECT_EQ(modeOf(h.backupPath()), 0600u);
}

// A notebook that fails to decode is renamed, not deleted, so its content can still be recovered.
// The store then starts empty and may save, because the name is free again.
TEST(NotebookStore, AnUnreadableFileIsMovedAsideAndTheNextLaunchLoadsAgain) {
  NotebookHarness h;
  h.writeNotebookFile("notebook.json", R"({"2026-03-14":[{"text":"no id","timestamp":1}]})");
  h.writeNotebookFile("notebook.backup.json", "the last good notebook");
  std::unique_ptr<NotebookStore> store;
  std::vector<std::string> lines;
  {
    // The capture covers just the launch, so the two lines are those of the failed load and the
    // move.
    DiagnosticCapture capture;
    store = h.makeStore();
    lines = capture.lines();
  }
  EXPECT_THAT(store->entries(), IsEmpty());
  auto quarantined = h.quarantinedFiles();
  ASSERT_EQ(quarantined.size(), 1u);
  EXPECT_THAT(quarantined[0], MatchesRegex(R"(notebook\.corrupt-2026-03-14-093005-[0-9A-F]{8}\.json)"));
  EXPECT_EQ(readFile(h.directory() + "/" + quarantined[0]),
            R"({"2026-03-14":[{"text":"no id","timestamp":1}]})");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], StartsWith("[Wrenfold] Notebook load failed: No value associated with key \"id\""));
  EXPECT_EQ(lines[1], "[Wrenfold] Quarantined unreadable notebook to " + quarantined[0]);
  // A failed load must not touch the backup. Copying the unreadable bytes over it would destroy
  // the last good notebook.
  EXPECT_EQ(readFile(h.backupPath()), "the last good notebook");
  EXPECT_FALSE(pathExists(h.notebookPath()));

  ASSERT_TRUE(store->addEntry("fresh", std::nullopt, false, std::nullopt));
  store.reset();
  auto next = h.makeStore();
  EXPECT_THAT(test::allTexts(next->entries()), ElementsAre("fresh"));
  // The second launch reads a valid file, and this is the point where the old backup is replaced
  // by a copy of it.
  EXPECT_EQ(readFile(h.backupPath()), readFile(h.notebookPath()));
}

// The JSON escape in the key decodes to a real line break, and the load error quotes the key.
// Written raw, the rest of the key would look like a log line of its own.
TEST(NotebookStore, ADayKeyHoldingALineBreakCannotForgeALogLine) {
  NotebookHarness h;
  h.writeNotebookFile("notebook.json", R"({"2026-03-14\n[Wrenfold] Union-merged 0 notebook entries":[{"text":"x"}]})");
  DiagnosticCapture capture;
  auto store = h.makeStore();
  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], StartsWith("[Wrenfold] Notebook load failed: No value associated with key \"id\""));
  // The expected text holds a backslash followed by the letter n: the break is shown in escaped
  // form, so the key stays readable within a single line.
  EXPECT_THAT(lines[0], HasSubstr("2026-03-14\\n[Wrenfold] Union-merged"));
  EXPECT_THAT(lines[1], StartsWith("[Wrenfold] Quarantined unreadable notebook to "));
  for (const auto& line : lines) EXPECT_THAT(line, Not(HasSubstr("\n")));
}

// A folder in the notebook's place is renamed with its contents, as the nested folder shows. After
// that a save can create a regular file under the name.
TEST(NotebookStore, WhatIsNotARegularFileIsMovedAside) {
  NotebookHarness h;
  std::filesystem::create_directories(h.notebookPath() + "/inside");
  auto store = h.makeStore();
  auto quarantined = h.quarantinedFiles();
  ASSERT_EQ(quarantined.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(h.directory() + "/" + quarantined[0] + "/inside"));
  EXPECT_TRUE(store->addEntry("saved", std::nullopt, false, std::nullopt));
  EXPECT_TRUE(std::filesystem::is_regular_file(h.notebookPath()));
}

// Each case breaks one step of a save and checks the same outcome: an error, one log line, the old
// file, the old entries and no notification.
TEST(NotebookStore, AFailedSaveIsReportedAndNeverSeen) {
  using Call = ScriptedFileOps::Call;
  struct Case {
    const char* name;
    ScriptedFileOps::Rule rule;
    std::function<NotebookStore::SaveResult(NotebookStore&)> change;
  };
  auto add = [](NotebookStore& store) { return store.addEntry("lost", std::nullopt, false, std::nullopt); };
  auto isTemporary = [](const std::string& path) { return path.starts_with(".notebook.json."); };
  auto firstOfToday = [](NotebookStore& store) { return store.entries().at("2026-03-14")[0].id; };
  // The first six cases follow a save through its steps: create a temporary file, set its mode,
  // write, sync, close, rename. The last four vary the change instead, since appending, toggling
  // and deleting each alter the entries differently and each must leave no trace on failure.
  const Case cases[] = {
      {"creating the temporary file", [&](Call c, const std::string& p) { return c == Call::openat && isTemporary(p); },
       add},
      {"setting its mode", [](Call c, const std::string&) { return c == Call::fchmod; }, add},
      {"writing", [](Call c, const std::string&) { return c == Call::write; }, add},
      {"syncing", [](Call c, const std::string&) { return c == Call::fsync; }, add},
      {"closing", [](Call c, const std::string&) { return c == Call::close; }, add},
      {"renaming", [](Call c, const std::string&) { return c == Call::renameat; }, add},
      {"appending to a new day", [](Call c, const std::string&) { return c == Call::write; },
       [](NotebookStore& store) {
         // Date{1} lies in a day the notebook does not hold, so a failed append must not leave
         // that new day behind.
         return store.appendEntry(NotebookEntry{Uuid::random(), "lost", std::nullopt, Date{1}, false, std::nullopt});
       }},
      {"toggling", [](Call c, const std::string&) { return c == Call::fsync; },
       [&](NotebookStore& store) { return store.toggleHighlight(firstOfToday(store)); }},
      {"deleting the second entry of a day", [](Call c, const std::string&) { return c == Call::write; },
       [](NotebookStore& store) { return store.deleteEntry(store.entries().at("2026-03-14")[1].id); }},
      {"deleting the last entry of a day", [](Call c, const std::string&) { return c == Call::renameat; },
       [](NotebookStore& store) { return store.deleteEntry(store.entries().at("2026-03-07")[0].id); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookHarness h;
    auto store = h.makeStore();
    ASSERT_TRUE(store->addEntry("kept", std::nullopt, false, std::nullopt));
    ASSERT_TRUE(store->addEntry("also kept", std::nullopt, false, std::nullopt));
    // Gives 2026-03-07 a single entry, so that the last case would remove the whole day, and a
    // failed save must leave the day in place.
    ASSERT_TRUE(store->appendEntry(
        NotebookEntry{Uuid::random(), "alone", std::nullopt, berlinTime(2026, 3, 7, 12), false, std::nullopt}));
    const std::string onDisk = readFile(h.notebookPath());
    // Has to be a copy: a reference into the store would follow the very changes it is compared
    // with.
    const NotebookDays before = store->entries();
    std::vector<std::size_t> published;
    auto subscription = store->observeEntries([&](const NotebookDays& days) { published.push_back(days.size()); });
    // Drops the value delivered on subscribing, so that any entry left in the list comes from the
    // failed change.
    published.clear();
    int willChange = 0;
    auto signal = store->onWillChange([&] { ++willChange; });

    // Set after the three preparatory saves, which have to succeed; from here on every call that
    // matches the rule fails with EIO.
    h.ops.failWhen(c.rule, EIO);
    DiagnosticCapture capture;
    auto result = c.change(*store);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, NotebookStore::SaveError::Kind::writing);
    EXPECT_EQ(result.error().description(), "Input/output error");
    EXPECT_THAT(capture.lines(), ElementsAre("[Wrenfold] Notebook save failed: Input/output error"));
    EXPECT_EQ(readFile(h.notebookPath()), onDisk);
    // The temporary file must be cleaned up whichever step failed. No backup is listed because
    // this store began without a file to load.
    EXPECT_THAT(h.directoryListing(), ElementsAre("notebook.json"));
    EXPECT_EQ(h.widgets.reloadCount(), 3);
    // Memory is still the file, in the same order, and no observer saw the
    // change come and go.
    EXPECT_EQ(NotebookFile::encode(store->entries()).value(), NotebookFile::encode(before).value());
    EXPECT_THAT(published, IsEmpty());
    EXPECT_EQ(willChange, 0);

    // The next save works again.
    h.ops.clear();
    // The failure must not stick: once the rule is gone the same store saves again, raising the
    // reload count from 3 to 4.
    EXPECT_TRUE(add(*store));
    EXPECT_EQ(h.widgets.reloadCount(), 4);
  }
}

// When the unreadable file cannot be moved away, its name is still taken by content the store
// could not understand. Saving would overwrite it, so the store refuses, and reports this as a
// different kind of error from a failed write.
TEST(NotebookStore, AFileThatCannotBeMovedAsideIsNeverReplaced) {
  NotebookHarness h;
  h.writeNotebookFile("notebook.json", "garbage");
  // The rule matches only a rename to a quarantine name. The rename that completes an ordinary
  // save would still succeed, so the refusals below are the store's own decision.
  h.ops.failWhen([](auto call, const std::string& to) {
    return call == ScriptedFileOps::Call::renameat && to.find("notebook.corrupt-") != std::string::npos;
  }, EACCES);
  DiagnosticCapture capture;
  auto store = h.makeStore();
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_THAT(capture.lines()[1], StartsWith("[Wrenfold] Quarantined unreadable notebook to notebook.corrupt-"));
  EXPECT_THAT(h.quarantinedFiles(), IsEmpty());
  capture.clear();

  // Two attempts show that the refusal lasts and that each one is logged.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto result = store->addEntry("refused", std::nullopt, false, std::nullopt);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, NotebookStore::SaveError::Kind::refused);
  }
  const std::string refusal =
      "[Wrenfold] Notebook save failed: The notebook file could not be read and stays where it is; it is not "
      "replaced.";
  EXPECT_THAT(capture.lines(), ElementsAre(refusal, refusal));
  EXPECT_THAT(store->entries(), IsEmpty());
  EXPECT_EQ(readFile(h.notebookPath()), "garbage");
  EXPECT_EQ(h.widgets.reloadCount(), 0);
}

// Here the file cannot even be opened, unlike one that opens but does not decode. The store makes
// no attempt to move it, hence a single log line, and refuses to save.
TEST(NotebookStore, AFileThatCannotBeReadIsLeftAloneAndNeverReplaced) {
  NotebookHarness h;
  std::filesystem::create_directories(h.directory());
  // A link to itself: opening it fails, and nothing is known of its content.
  ASSERT_EQ(::symlink("notebook.json", h.notebookPath().c_str()), 0);
  DiagnosticCapture capture;
  auto store = h.makeStore();
  EXPECT_THAT(capture.lines(),
              ElementsAre("[Wrenfold] Notebook load failed: Too many levels of symbolic links"));
  EXPECT_THAT(h.quarantinedFiles(), IsEmpty());

  auto result = store->addEntry("refused", std::nullopt, false, std::nullopt);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, NotebookStore::SaveError::Kind::refused);
  // Renaming a new file over the link would have replaced the link itself, so its survival shows
  // that no save went through.
  EXPECT_TRUE(std::filesystem::is_symlink(h.notebookPath()));
  EXPECT_THAT(store->entries(), IsEmpty());
}

// The parent path is a regular file, so the folder cannot be created. Building the store still
// succeeds; the problem surfaces on saving as a write error, not a refusal, since no unreadable
// notebook is being protected.
TEST(NotebookStore, AFolderThatCannotBeMadeFailsEverySave) {
  NotebookHarness h;
  h.home.write("occupied", "a file where the folder should be");
  auto store = h.makeStore(h.home / "occupied/notebook");
  DiagnosticCapture capture;
  auto result = store->addEntry("nowhere", std::nullopt, false, std::nullopt);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, NotebookStore::SaveError::Kind::writing);
  EXPECT_THAT(capture.lines(), ElementsAre("[Wrenfold] Notebook save failed: Not a directory"));
  EXPECT_THAT(store->entries(), IsEmpty());
}

// addEntry stamps a note with the current time, whereas appendEntry takes a finished entry and
// files it by its own timestamp. The entry of 08:00 still comes after the one added at 09:30,
// because a day keeps the order of arrival and is not sorted by time.
TEST(NotebookStore, AppendedEntriesKeepTheirIdAndTimeAndGoToTheEndOfTheirDay) {
  NotebookHarness h;
  auto store = h.makeStore();
  ASSERT_TRUE(store->addEntry("saved now", std::nullopt, false, std::nullopt));
  const Uuid id = *Uuid::parse(entryIdB);
  ASSERT_TRUE(store->appendEntry(
      NotebookEntry{id, "captured earlier", std::nullopt, berlinTime(2026, 3, 14, 8, 0), false,
                    NoteSource{"Claude", std::nullopt, std::nullopt}}));
  ASSERT_TRUE(store->appendEntry(
      NotebookEntry{Uuid::random(), "last week", std::nullopt, berlinTime(2026, 3, 7, 8, 0), false, std::nullopt}));

  auto days = readDays(h.notebookPath());
  EXPECT_THAT(textsOf(days["2026-03-14"]), ElementsAre("saved now", "captured earlier"));
  EXPECT_EQ(days["2026-03-14"][1].id, id);
  EXPECT_EQ(days["2026-03-14"][1].timestamp, berlinTime(2026, 3, 14, 8, 0));
  EXPECT_THAT(textsOf(days["2026-03-07"]), ElementsAre("last week"));
}

TEST(NotebookStore, ReadsByDayNewestFirst) {
  NotebookHarness h;
  {
    // This store lives in its own scope and is gone before the file is written; the one built
    // afterwards does the loading.
    auto empty = h.makeStore();
    EXPECT_THAT(empty->sortedDayKeys(), IsEmpty());
    EXPECT_THAT(empty->todayEntries(), IsEmpty());
  }
  // \"b\" has the later timestamp but stands first in the file, so the expected order shows that
  // loading does not sort a day. \"notes\" is an empty day that still counts as a key.
  h.writeNotebookFile("notebook.json", std::string(R"({"2026-03-14":[)") + entryJson(entryIdA, "b", 20) + "," +
                                           entryJson(entryIdB, "a", 10) + R"(],"2025-12-31":[)" +
                                           entryJson(entryIdA, "old", 1) + R"(],"notes":[]})");
  auto store = h.makeStore();
  EXPECT_THAT(store->sortedDayKeys(), ElementsAre("notes", "2026-03-14", "2025-12-31"));
  EXPECT_THAT(textsOf(store->entriesForDay("2026-03-14")), ElementsAre("b", "a"));
  EXPECT_THAT(textsOf(store->todayEntries()), ElementsAre("b", "a"));
  EXPECT_THAT(store->entriesForDay("2026-03-15"), IsEmpty());
}

// Keys another program wrote, with accents decomposed: they sort by their
// composed form (after "f"), canonically equal keys in the map's order, and
// each key is brought to NFC once however many comparisons the sort makes.
TEST(NotebookStore, DecomposedDayKeysSortByTheirComposedFormEachNormalisedOnce) {
  NotebookHarness h;
  NotebookDays days;
  std::size_t decomposedBytes = 0;
  auto addDay = [&](const std::string& key) {
    days[key].push_back(NotebookEntry{Uuid::random(), "note", std::nullopt, Date{0}, false, std::nullopt});
    // Adds up the bytes of the keys that need normalising. Keys already in NFC add nothing, so
    // they are expected to cost no steps.
    if (!isNfc(key)) decomposedBytes += key.size();
  };
  // Each key mixes a decomposed and a composed accent, so it is not in NFC as a whole. It takes 7
  // bytes plus its digits: 2100 + 790 for the 300 keys, and 6 more for the decomposed \"cafe\"
  // key, 2896 in all.
  for (int day = 0; day < 300; ++day) addDay("e\u0301t\u00E9 " + std::to_string(day));
  for (const char* key : {"f", "2026-03-14", "caf\u00E9", "cafe\u0301"}) addDay(key);
  h.writeNotebookFile("notebook.json", NotebookFile::encode(days).value());
  auto store = h.makeStore();

  WorkMeter meter;
  const std::vector<std::string> keys = store->sortedDayKeys();
  // An exact match, not an upper bound: normalising inside the comparison would repeat the work
  // for each comparison and exceed the sum.
  EXPECT_EQ(meter.steps(), decomposedBytes);

  std::vector<std::string> expected;
  for (const auto& [key, entries] : days) expected.push_back(key);
  std::stable_sort(expected.begin(), expected.end(), CanonicalLess{});
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected);
  ASSERT_EQ(keys.size(), 304u);
  // Numbers compare as text, so 99 ranks above 299. In composed form these keys begin with an
  // accented letter that sorts after \"f\"; by their raw bytes they would begin with a plain \"e\"
  // and sort before it.
  EXPECT_EQ(keys.front(), "e\u0301t\u00E9 99");
  EXPECT_THAT(std::vector(keys.end() - 4, keys.end()),
              ElementsAre("f", "caf\u00E9", "cafe\u0301", "2026-03-14"));
}

// A key is turned into a title only if it is exactly a valid date. Month 13, a trailing space or
// plain text comes back unchanged, so odd keys from a file can still be shown.
TEST(NotebookStore, DayTitlesAreShownInTheDisplayLocale) {
  struct Case {
    const char* locale;
    const char* key;
    std::string title;
  };
  const Case cases[] = {
      {"en_US", "2026-03-14", "Mar 14, 2026"},
      {"de_DE", "2026-03-14", "14.03.2026"},
      {"en_US", "notes", "notes"},
      {"en_US", "2026-13-01", "2026-13-01"},
      {"en_US", "2026-03-14 ", "2026-03-14 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.key);
    NotebookHarness h;
    h.displayLocale = c.locale;
    EXPECT_EQ(h.makeStore()->dayTitle(c.key), c.title);
  }
}

// Day keys and file stamps are stored data and must read the same whatever language the user
// picks. These locales would otherwise bring in other digits or another calendar; in the Buddhist
// calendar, for one, 2026 is the year 2569.
TEST(NotebookStore, DayKeysAndStampsKeepWesternDigitsWhateverTheDisplayLocale) {
  for (const char* locale : {"ar_EG", "th_TH", "fa_IR"}) {
    SCOPED_TRACE(locale);
    NotebookHarness h;
    h.displayLocale = locale;
    // An array is valid JSON but not a notebook, which forces a quarantine and so yields a stamped
    // file name to check.
    h.writeNotebookFile("notebook.json", "[]");
    auto store = h.makeStore();
    EXPECT_THAT(h.quarantinedFiles(),
                ElementsAre(MatchesRegex(R"(notebook\.corrupt-2026-03-14-093005-[0-9A-F]{8}\.json)")));
    ASSERT_TRUE(store->addEntry("x", std::nullopt, false, std::nullopt));
    EXPECT_THAT(store->sortedDayKeys(), ElementsAre("2026-03-14"));
    EXPECT_EQ(store->dateKeyFormatter().format(h.clock.now()), "2026-03-14");
    // Only the title speaks the user's language.
    EXPECT_NE(store->dayTitle("2026-03-14").find_first_not_of("0123456789 ,.-/"), std::string::npos);
  }
}

}  // namespace
}  // namespace wf
