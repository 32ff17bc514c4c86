#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/notebook/notebook_store.h"
#include "app/notebook/notebook_test_support.h"
#include "platform/base/diagnostics.h"
#include "platform/posix/plist_user_defaults.h"

namespace wf {
namespace {

using test::NotebookHarness;
using test::ScriptedFileOps;
using test::berlinTime;
using test::pathExists;
using test::readFile;
using test::textsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

using test::entryIdA;
using test::entryIdB;
constexpr const char* idC = "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9";

// One entry object at a Berlin time.
std::string entry(const char* id, const std::string& text, Date at, const std::string& extra = "") {
  return test::entryJson(id, text, at.secondsSinceReferenceDate, extra);
}

// Writes a notebook file with the given modification time (seconds since 1970).
std::string writeAt(const std::string& path, const std::string& content, long modified) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  struct timespec times[2] = {{modified, 0}, {modified, 0}};
  EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  return path;
}

struct MergeHarness : NotebookHarness {
  MergeHarness() { defaults.remove(NotebookStore::mergeVersionKey); }
  std::optional<std::int64_t> version() const { return defaults.integer(NotebookStore::mergeVersionKey); }
};

struct Made {
  std::unique_ptr<NotebookStore> store;
  std::vector<std::string> lines;
};

Made makeCapturing(MergeHarness& h, std::optional<std::vector<std::string>> sources = std::nullopt) {
  DiagnosticCapture capture;
  auto store = h.makeStore(std::nullopt, std::move(sources));
  return {std::move(store), capture.lines()};
}

TEST(NotebookUnionMerge, WithNoFileAnywhereItIsDoneAtOnceAndSilently) {
  MergeHarness h;
  auto made = makeCapturing(h);
  EXPECT_EQ(h.version(), 2);
  EXPECT_THAT(made.lines, IsEmpty());
  EXPECT_THAT(h.directoryListing(), IsEmpty());
}

TEST(NotebookUnionMerge, TheCurrentNotebookAloneIsRefiledAndSortedByTime) {
  MergeHarness h;
  h.writeNotebookFile("notebook.json", std::string(R"({"2026-03-01":[)") +
                                           entry(idC, "third", berlinTime(2026, 3, 14, 10, 0)) + "," +
                                           entry(entryIdA, "first", berlinTime(2026, 3, 13, 9, 0)) + R"(],"wrong":[)" +
                                           entry(entryIdB, "second", berlinTime(2026, 3, 14, 8, 0)) + "]}");
  auto made = makeCapturing(h);
  EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union-merged 3 notebook entries from 1 source(s)"));
  EXPECT_EQ(h.version(), 2);
  EXPECT_THAT(made.store->sortedDayKeys(), ElementsAre("2026-03-14", "2026-03-13"));
  EXPECT_THAT(textsOf(made.store->entriesForDay("2026-03-14")), ElementsAre("second", "third"));
  EXPECT_THAT(textsOf(made.store->entriesForDay("2026-03-13")), ElementsAre("first"));
  EXPECT_EQ(readFile(h.backupPath()), readFile(h.notebookPath()));
  EXPECT_EQ(h.widgets.reloadCount(), 0);
}

TEST(NotebookUnionMerge, NothingToMergeLeavesItDue) {
  MergeHarness h;
  h.defaults.setInteger(NotebookStore::mergeVersionKey, 1);
  h.writeNotebookFile("notebook.json", "{}");
  auto made = makeCapturing(h);
  EXPECT_THAT(made.lines, IsEmpty());
  EXPECT_EQ(h.version(), 1);
  EXPECT_EQ(readFile(h.notebookPath()), "{}");
}

TEST(NotebookUnionMerge, TheNewestFileWinsButEarlierCommentsAndHighlightsSurvive) {
  MergeHarness h;
  const Date early = berlinTime(2026, 3, 1, 12, 0);
  const Date late = berlinTime(2026, 3, 2, 12, 0);
  const std::string older = writeAt(
      h.home / "older.json",
      std::string(R"({"x":[)") +
          entry(entryIdA, "old A", early, R"(,"userComment":"old note","isHighlighted":true,"source":{"appName":"Old"})") +
          "," + entry(entryIdB, "old B", early, R"(,"userComment":"old note")") + "," +
          entry(idC, "old C", early, R"(,"userComment":"old note")") + "]}",
      1000);
  const std::string newer = writeAt(
      h.home / "newer.json",
      std::string(R"({"y":[)") + entry(entryIdA, "new A", late, R"(,"source":{"appName":"New"})") + "," +
          entry(entryIdB, "new B", late, R"(,"userComment":"")") + "," +
          entry(idC, "new C", late, R"(,"userComment":"new note","isHighlighted":false)") + "]}",
      2000);
  // Listed newest first: the modification dates decide, not the list.
  auto made = makeCapturing(h, std::vector<std::string>{newer, older});
  EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union-merged 3 notebook entries from 2 source(s)"));

  auto merged = made.store->entriesForDay("2026-03-02");
  ASSERT_EQ(merged.size(), 3u);
  std::map<std::string, NotebookEntry> byId;
  for (const auto& e : merged) byId.emplace(e.id.string(), e);
  // Text, time and source come from the newer copy.
  EXPECT_EQ(byId.at(entryIdA).text, "new A");
  EXPECT_EQ(byId.at(entryIdA).timestamp, late);
  EXPECT_EQ(byId.at(entryIdA).source, (NoteSource{"New", std::nullopt, std::nullopt}));
  // A missing comment takes the older one; an empty one is a comment.
  EXPECT_EQ(byId.at(entryIdA).userComment, "old note");
  EXPECT_EQ(byId.at(entryIdB).userComment, "");
  EXPECT_EQ(byId.at(idC).userComment, "new note");
  // Highlighted when either copy was.
  EXPECT_TRUE(byId.at(entryIdA).isHighlighted);
  EXPECT_FALSE(byId.at(entryIdB).isHighlighted);
  // The sources themselves are only read.
  EXPECT_TRUE(pathExists(older));
  EXPECT_TRUE(pathExists(newer));
}

TEST(NotebookUnionMerge, EqualDatesKeepTheOrderOfTheList) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    MergeHarness h;
    const std::string one = writeAt(h.home / "one.json", std::string(R"({"d":[)") +
                                                              entry(entryIdA, "one", berlinTime(2026, 3, 1)) + "]}",
                                    5000);
    const std::string two = writeAt(h.home / "two.json", std::string(R"({"d":[)") +
                                                              entry(entryIdA, "two", berlinTime(2026, 3, 1)) + "]}",
                                    5000);
    auto sources = reversed ? std::vector<std::string>{two, one} : std::vector<std::string>{one, two};
    auto made = makeCapturing(h, sources);
    EXPECT_THAT(test::allTexts(made.store->entries()), ElementsAre(reversed ? "one" : "two"));
  }
}

TEST(NotebookUnionMerge, AFileNamedTwiceIsReadOnce) {
  MergeHarness h;
  const std::string file =
      writeAt(h.home / "a/notebook.json", std::string(R"({"d":[)") + entry(entryIdA, "once", berlinTime(2026, 3, 1)) +
                                              "]}",
              1000);
  auto made = makeCapturing(h, std::vector<std::string>{file, h.home / "a/./../a/notebook.json", file,
                                                        h.home / "missing.json"});
  EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union-merged 1 notebook entries from 1 source(s)"));
}

TEST(NotebookUnionMerge, AStoredVersionAboveOneSkipsIt) {
  for (std::int64_t stored : {2, 5}) {
    SCOPED_TRACE(stored);
    MergeHarness h;
    h.defaults.setInteger(NotebookStore::mergeVersionKey, stored);
    const std::string content = std::string(R"({"wrong":[)") + entry(entryIdA, "a", berlinTime(2026, 3, 1)) + "]}";
    h.writeNotebookFile("notebook.json", content);
    auto made = makeCapturing(h);
    EXPECT_THAT(made.lines, IsEmpty());
    EXPECT_EQ(readFile(h.notebookPath()), content);
    EXPECT_EQ(h.version(), stored);
  }
}

TEST(NotebookUnionMerge, FindsTheEarlierLocationsUnderTheHomeFolder) {
  MergeHarness h;
  writeAt(h.paths.groupContainer("group.com.wrenfold.app") + "/notebook.json",
          std::string(R"({"d":[)") + entry(entryIdA, "old group", berlinTime(2026, 1, 1)) + "]}", 1000);
  writeAt(h.paths.applicationSupport() + "/Wrenfold/notebook.json",
          std::string(R"({"d":[)") + entry(entryIdB, "support folder", berlinTime(2026, 1, 2)) + "]}", 2000);
  writeAt(h.notebookPath(), std::string(R"({"d":[)") + entry(idC, "current", berlinTime(2026, 1, 3)) + "]}", 3000);
  EXPECT_EQ(h.paths.groupContainer("group.com.wrenfold.app"),
            h.home.path() + "/.local/share/group-containers/group.com.wrenfold.app");

  auto made = makeCapturing(h);
  // The current file is also one of the default places: it counts once.
  EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union-merged 3 notebook entries from 3 source(s)"));
  EXPECT_THAT(made.store->sortedDayKeys(), ElementsAre("2026-01-03", "2026-01-02", "2026-01-01"));
}

TEST(NotebookUnionMerge, AnUnreadableOwnFileIsMovedAsideBeforeItIsReplaced) {
  MergeHarness h;
  const std::string older =
      writeAt(h.home / "older.json",
              std::string(R"({"d":[)") + entry(entryIdA, "a", berlinTime(2026, 3, 1)) + "," +
                  entry(entryIdB, "b", berlinTime(2026, 3, 2)) + "]}",
              1000);
  writeAt(h.notebookPath(), "{\"truncated\":[", 2000);
  auto made = makeCapturing(h, std::vector<std::string>{h.notebookPath(), older});

  auto quarantined = h.quarantinedFiles();
  ASSERT_EQ(quarantined.size(), 1u);
  EXPECT_EQ(readFile(h.directory() + "/" + quarantined[0]), "{\"truncated\":[");
  EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union merge: skipping unreadable " + h.notebookPath(),
                                      "[Wrenfold] Quarantined unreadable notebook to " + quarantined[0],
                                      "[Wrenfold] Union-merged 2 notebook entries from 2 source(s)"));
  EXPECT_THAT(test::allTexts(made.store->entries()), ElementsAre("a", "b"));
  EXPECT_EQ(h.version(), 2);
}

TEST(NotebookUnionMerge, AnUnreadableOwnFileAloneIsLeftToTheLoad) {
  MergeHarness h;
  h.writeNotebookFile("notebook.json", "not json");
  auto made = makeCapturing(h);
  auto quarantined = h.quarantinedFiles();
  ASSERT_EQ(quarantined.size(), 1u);
  ASSERT_EQ(made.lines.size(), 3u);
  EXPECT_EQ(made.lines[0], "[Wrenfold] Union merge: skipping unreadable " + h.notebookPath());
  EXPECT_THAT(made.lines[1], ::testing::StartsWith("[Wrenfold] Notebook load failed: "));
  EXPECT_EQ(made.lines[2], "[Wrenfold] Quarantined unreadable notebook to " + quarantined[0]);
  EXPECT_EQ(h.version(), std::nullopt);
}

TEST(NotebookUnionMerge, AnOwnFileThatCannotBeMovedAsideIsNotReplaced) {
  MergeHarness h;
  const std::string older =
      writeAt(h.home / "older.json", std::string(R"({"d":[)") + entry(entryIdA, "a", berlinTime(2026, 3, 1)) + "]}",
              1000);
  writeAt(h.notebookPath(), "damaged", 2000);
  h.ops.failWhen([](auto call, const std::string& to) {
    return call == ScriptedFileOps::Call::renameat && to.find("notebook.corrupt-") != std::string::npos;
  }, EPERM);
  auto made = makeCapturing(h, std::vector<std::string>{h.notebookPath(), older});

  EXPECT_EQ(readFile(h.notebookPath()), "damaged");
  EXPECT_EQ(h.version(), std::nullopt);
  ASSERT_GE(made.lines.size(), 3u);
  EXPECT_EQ(made.lines[2],
            "[Wrenfold] Union merge failed: The notebook file could not be read and stays where it is; it is not "
            "replaced.");
  EXPECT_FALSE(made.store->addEntry("refused", std::nullopt, false, std::nullopt).has_value());
  EXPECT_EQ(readFile(h.notebookPath()), "damaged");
}

TEST(NotebookUnionMerge, AnOwnFileThatCannotBeOpenedIsNotReplaced) {
  MergeHarness h;
  const std::string older =
      writeAt(h.home / "older.json", std::string(R"({"d":[)") + entry(entryIdA, "a", berlinTime(2026, 3, 1)) + "]}",
              1000);
  // A socket exists but cannot be opened: an error, not content to judge.
  std::filesystem::create_directories(h.directory());
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(h.notebookPath().size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, h.notebookPath().c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  auto made = makeCapturing(h, std::vector<std::string>{h.notebookPath(), older});
  ::close(fd);
  EXPECT_THAT(made.lines,
              ElementsAre("[Wrenfold] Union merge: skipping unreadable " + h.notebookPath(),
                          "[Wrenfold] Union merge failed: The notebook file could not be read and stays where it is; "
                          "it is not replaced.",
                          "[Wrenfold] Notebook load failed: No such device or address"));
  struct stat st;
  ASSERT_EQ(::lstat(h.notebookPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_THAT(h.quarantinedFiles(), IsEmpty());
  EXPECT_EQ(h.version(), std::nullopt);
}

TEST(NotebookUnionMerge, AFailedWriteLeavesItDueForTheNextStart) {
  MergeHarness h;
  const std::string content = std::string(R"({"wrong":[)") + entry(entryIdA, "a", berlinTime(2026, 3, 1)) + "]}";
  h.writeNotebookFile("notebook.json", content);
  h.ops.failCall(ScriptedFileOps::Call::renameat, ENOSPC);
  {
    auto made = makeCapturing(h);
    EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union merge failed: No space left on device"));
    EXPECT_EQ(readFile(h.notebookPath()), content);
    EXPECT_EQ(h.version(), std::nullopt);
  }
  h.ops.clear();
  auto made = makeCapturing(h);
  EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union-merged 1 notebook entries from 1 source(s)"));
  EXPECT_THAT(made.store->sortedDayKeys(), ElementsAre("2026-03-01"));
}

// The earlier edition's notebook, holding the note the user deletes and one
// that stays.
void writeEarlierEdition(MergeHarness& h) {
  writeAt(h.paths.groupContainer("group.com.wrenfold.app") + "/notebook.json",
          std::string(R"({"d":[)") + entry(entryIdA, "deleted", berlinTime(2026, 1, 1)) + "," +
              entry(entryIdB, "kept", berlinTime(2026, 1, 2)) + "]}",
          1000);
}

NotebookStore::Services servicesWith(MergeHarness& h, UserDefaults& defaults) {
  return NotebookStore::Services{
      .defaults = defaults,
      .widgetCenter = h.widgets,
      .clock = h.clock,
      .paths = h.paths,
      .timeZone = test::berlin(),
      .displayLocale = Locale("en_US"),
      .fileOps = h.ops,
  };
}

TEST(NotebookUnionMerge, ANoteDeletedJustBeforeAKillStaysDeleted) {
  MergeHarness h;
  writeEarlierEdition(h);
  const std::string settingsPath = h.home / "config/wrenfold/com.wrenfold.app.plist";
  PlistUserDefaults::Options neverOnItsOwn;
  neverOnItsOwn.writeDelay = std::chrono::hours(1);

  // The first start merges, the user deletes a note (saved), and the process
  // is killed before the settings' own write came due.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      PlistUserDefaults settings(settingsPath, neverOnItsOwn);
      NotebookStore store(servicesWith(h, settings));
      if (!store.deleteEntry(*Uuid::parse(entryIdA))) ::_exit(1);
      ::raise(SIGKILL);
    } catch (...) {
    }
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  PlistUserDefaults settings(settingsPath, neverOnItsOwn);
  DiagnosticCapture capture;
  NotebookStore next(servicesWith(h, settings));
  EXPECT_THAT(test::allTexts(next.entries()), ElementsAre("kept"));
  EXPECT_THAT(capture.lines(), IsEmpty());
}

TEST(NotebookUnionMerge, AMergeIsRecordedBesideTheNotebookWhenTheSettingsCannotBeSaved) {
  MergeHarness h;
  writeEarlierEdition(h);
  // A settings folder that refuses every save.
  h.defaults.setFlushError(UserDefaultsFlushError::system(ELOOP));
  {
    auto made = makeCapturing(h);
    EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union-merged 2 notebook entries from 1 source(s)"));
    ASSERT_TRUE(made.store->deleteEntry(*Uuid::parse(entryIdA)));
  }
  EXPECT_TRUE(pathExists(h.directory() + "/notebook.merged"));

  // The next start finds only what reached the disk.
  InMemoryUserDefaults saved(h.defaults.durableValues());
  EXPECT_EQ(saved.integer(NotebookStore::mergeVersionKey), std::nullopt);
  DiagnosticCapture capture;
  NotebookStore next(servicesWith(h, saved));
  EXPECT_THAT(test::allTexts(next.entries()), ElementsAre("kept"));
  EXPECT_THAT(capture.lines(), IsEmpty());
}

TEST(NotebookUnionMerge, AMergeThatCannotBeRecordedKeepsChangesUnsavedUntilItIs) {
  MergeHarness h;
  writeEarlierEdition(h);
  h.defaults.setFlushError(UserDefaultsFlushError::system(ELOOP));
  h.ops.failWhen(
      [](ScriptedFileOps::Call call, const std::string& path) {
        return call == ScriptedFileOps::Call::openat && path.find("notebook.merged") != std::string::npos;
      },
      EACCES);
  auto made = makeCapturing(h);
  EXPECT_THAT(made.lines, ElementsAre("[Wrenfold] Union merge: couldn't record that it is done: Permission denied",
                                      "[Wrenfold] Union-merged 2 notebook entries from 1 source(s)"));
  const std::string merged = readFile(h.notebookPath());

  // A deletion saved now would come back with the merge at the next start.
  auto refused = made.store->deleteEntry(*Uuid::parse(entryIdA));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind, NotebookStore::SaveError::Kind::refused);
  EXPECT_EQ(readFile(h.notebookPath()), merged);
  EXPECT_THAT(test::allTexts(made.store->entries()), ElementsAre("deleted", "kept"));

  // Once the record can be written, changes are saved again.
  h.ops.clear();
  ASSERT_TRUE(made.store->deleteEntry(*Uuid::parse(entryIdA)));
  EXPECT_TRUE(pathExists(h.directory() + "/notebook.merged"));
  EXPECT_THAT(test::allTexts(made.store->entries()), ElementsAre("kept"));
}

}  // namespace
}  // namespace wf
