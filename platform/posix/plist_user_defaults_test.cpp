/*
 * Runs the file-backed user defaults against real files in temporary folders. Most tests put the
 * background writer an hour away, so the file changes only where a test flushes or lets an object
 * go out of scope; two tests use no delay to bring the writer thread in. What was saved is checked
 * by parsing the file separately with fileContents() and comparing it with memory, or by opening a
 * second object on the same path. Scripted file operations make a chosen step of a write fail or
 * run code in the middle of it, and a diagnostic capture collects the logged lines for comparison.
 */
#include "platform/posix/plist_user_defaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/diagnostics.h"
#include "tests/support/file_checks.h"
#include "tests/support/scripted_file_ops.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using Options = PlistUserDefaults::Options;

// Long enough that the background writer never fires during a test: writes
// happen only through flush() and destruction.
Options manualWrites() {
  Options options;
  options.writeDelay = std::chrono::hours(1);
  return options;
}

PropertyValue::Dictionary fileContents(const std::string& path) {
  auto parsed = parsePropertyList(test::readFile(path));
  // This records a failure but does not return, so the next line has to guard the dereference. A
  // top level that is not a dictionary comes back as an empty one.
  EXPECT_TRUE(parsed) << path;
  if (!parsed || !parsed->asDictionary()) return {};
  return *parsed->asDictionary();
}

std::vector<std::string> corruptCopies(const test::TempDir& dir, const std::string& folder = "") {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path() + (folder.empty() ? "" : "/" + folder)))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted to give the same result each
  // time.
  std::sort(names.begin(), names.end());
  return names;
}

// "yyyyMMdd-HHmmss", then "-<n>" when that name was taken.
bool isStamp(std::string_view text) {
  auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The length is tested first, which keeps the indexing in range. Eight digits, a hyphen at index
  // 8 and six digits make 15 characters; a suffix has its hyphen at index 15 and its digits from
  // 16. A hyphen with nothing after it fails, because digits() refuses an empty part.
  if (text.size() < 15 || !digits(text.substr(0, 8)) || text[8] != '-' || !digits(text.substr(9, 6))) return false;
  return text.size() == 15 || (text[15] == '-' && digits(text.substr(16)));
}

void storeEveryType(UserDefaults& defaults) {
  defaults.setString("dateFormat", "yyyy-MM-dd");
  defaults.setBoolean("isActive", false);
  defaults.setInteger("shortcutsVersion", 13);
  defaults.setInteger("negative", -7);
  defaults.setReal("ratio", 0.1);
  // A real without a fraction: it must come back as a real and not as the integer 2.
  defaults.setReal("whole real", 2.0);
  defaults.setData("shortcuts", R"([{"id":"0B3A"}])");
  defaults.setDate("when", Date{795038400.123456});
  defaults.setStringArray("meetings.excludedCalendars", {"a", "b"});
  defaults.set("nested", PropertyValue::dictionary({{"on", PropertyValue::boolean(true)}}));
}

TEST(PlistUserDefaults, ValuesKeepTheirTypesAcrossReopening) {
  test::TempDir dir;
  std::string path = dir / "config/wrenfold/com.wrenfold.app.plist";
  PropertyValue::Dictionary written;
  {
    // The inner scope matters: its end runs the destructor, which does the only write of this
    // test.
    PlistUserDefaults defaults(path, manualWrites());
    storeEveryType(defaults);
    written = defaults.dictionaryRepresentation();
    // Readers see a write at once, long before it reaches the disk.
    EXPECT_EQ(defaults.boolean("isActive"), false);
    EXPECT_FALSE(fs::exists(path));
  }
  PlistUserDefaults reopened(path, manualWrites());
  EXPECT_FALSE(reopened.damagedFileFound());
  // Compares whole dictionaries, so a lost key, an extra key or a changed type fails here; the
  // lines below spell out the cases most easily confused.
  EXPECT_EQ(reopened.dictionaryRepresentation(), written);
  EXPECT_EQ(reopened.boolean("isActive"), false);
  EXPECT_EQ(reopened.boolean("shortcutsVersion"), std::nullopt);  // an integer is not a Bool
  EXPECT_EQ(reopened.object("whole real"), PropertyValue::real(2.0));
  EXPECT_EQ(reopened.date("when"), Date{795038400.123456});
}

TEST(PlistUserDefaults, FlushWritesAPrivateBinaryFileInAPrivateFolder) {
  test::TempDir dir;
  std::string path = dir / "group-containers/Q7ZT4MVX2R.com.wrenfold.app/Q7ZT4MVX2R.com.wrenfold.app.plist";
  PlistUserDefaults defaults(path, manualWrites());
  defaults.setString("caretColour.v1", "iris");
  EXPECT_TRUE(defaults.flush());

  std::string bytes = test::readFile(path);
  EXPECT_TRUE(bytes.starts_with("bplist00"));
  // Memory and file are compared through a separate parse, so the kept encodings cannot vouch for
  // themselves.
  EXPECT_EQ(fileContents(path), defaults.dictionaryRepresentation());
  struct stat file {}, folder {};
  ASSERT_EQ(::stat(path.c_str(), &file), 0);
  ASSERT_EQ(::stat(fs::path(path).parent_path().c_str(), &folder), 0);
  // The mask drops the file type but keeps setuid, setgid and sticky along with the permissions,
  // so an unexpected bit among those fails as well.
  EXPECT_EQ(file.st_mode & 07777, 0600u);
  EXPECT_EQ(folder.st_mode & 07777, 0700u);

  // A removal reaches the file too.
  defaults.remove("caretColour.v1");
  EXPECT_TRUE(defaults.flush());
  // A domain without keys is still written, as an empty dictionary; a file that no longer parsed
  // would be reported by fileContents().
  EXPECT_TRUE(fileContents(path).empty());
}

// Each key keeps its encoded bytes between writes; what a write puts
// together from them must still be the whole domain as memory holds it,
// whatever changed, moved or went.
TEST(PlistUserDefaults, EachWriteHoldsTheDomainAsItIsNow) {
  test::TempDir dir;
  std::string path = dir / "d.plist";
  PlistUserDefaults defaults(path, manualWrites());
  storeEveryType(defaults);
  defaults.setData("mcp.receipts", std::string(100000, 'r'));
  // This flush encodes every key. From here on each step changes one key, so the other pieces in
  // its file come from kept encodings.
  ASSERT_TRUE(defaults.flush());
  EXPECT_EQ(fileContents(path), defaults.dictionaryRepresentation());

  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps build on one another, as the domain is not reset between them: the removed key, for
  // instance, must stay absent in the last step's file.
  const Step steps[] = {
      {"one value changed", [&] { defaults.setData("mcp.receipts", std::string(100001, 's')); }},
      {"a key added before the others, moving every later object",
       [&] { defaults.set("A first key", PropertyValue::array({PropertyValue::string("x"), PropertyValue::integer(1)})); }},
      {"a nested value changed",
       [&] { defaults.set("nested", PropertyValue::dictionary({{"on", PropertyValue::boolean(false)}})); }},
      {"a key removed", [&] { defaults.remove("dateFormat"); }},
      {"a value changed to another type", [&] { defaults.setString("shortcutsVersion", "thirteen"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    ASSERT_TRUE(defaults.flush());
    EXPECT_EQ(fileContents(path), defaults.dictionaryRepresentation());
  }
  const auto final = defaults.dictionaryRepresentation();
  // A new object starts without any kept encoding, so it sees only what the bytes on disk say.
  PlistUserDefaults reopened(path, manualWrites());
  EXPECT_EQ(reopened.dictionaryRepresentation(), final);
}

// A value set while a write of the one before it is under way is the next
// write's: the encoding made of the older value is never kept for it.
TEST(PlistUserDefaults, AValueSetDuringAWriteIsWrittenByTheNext) {
  using Call = test::ScriptedFileOps::Call;
  test::TempDir dir;
  std::string path = dir / "d.plist";
  // Declared before the defaults, so it outlives them: the destructor's flush may still go through
  // fileOps.
  test::ScriptedFileOps ops;
  Options options = manualWrites();
  options.fileOps = &ops;
  PlistUserDefaults defaults(path, options);
  defaults.setData("mcp.receipts", "older");
  bool changed = false;
  // Returning false lets every call succeed; the script is there only to slip a set() into the
  // middle of the first write. That works on the flushing thread because flush() has released
  // mutex_ by then and set() never takes writeMutex_.
  ops.failWhen([&](Call call, const std::string&) {
    if (call == Call::write && !changed) {
      changed = true;
      defaults.setData("mcp.receipts", "newer");
    }
    return false;
  });
  ASSERT_TRUE(defaults.flush());
  ASSERT_TRUE(changed);
  // The snapshot was taken before the file was written, so the value set meanwhile is not in it.
  EXPECT_EQ(fileContents(path).at("mcp.receipts"), PropertyValue::data("older"));
  // Had the first flush recorded the current generation instead of its snapshot's, this one would
  // find nothing pending and the newer value would stay off the disk.
  ASSERT_TRUE(defaults.flush());
  EXPECT_EQ(fileContents(path).at("mcp.receipts"), PropertyValue::data("newer"));
}

TEST(PlistUserDefaults, FlushSyncsTheFileAndItsFolderOrSaysWhyAndTriesAgain) {
  using Call = test::ScriptedFileOps::Call;
  struct Case {
    const char* name;
    // Which fsync fails: 1 the file, 2 its folder; 0 the rename.
    int failingSync;
    int error;
  };
  const Case cases[] = {
      {"syncing the file", 1, EIO},
      {"renaming into place", 0, EXDEV},
      {"syncing the folder", 2, ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string path = dir / "d.plist";
    test::ScriptedFileOps ops;
    Options options = manualWrites();
    options.fileOps = &ops;
    int failures = 0;
    options.didFailToWrite = [&] { ++failures; };
    PlistUserDefaults defaults(path, options);
    defaults.setInteger("notebookMergeVersion", 1);
    ASSERT_TRUE(defaults.flush());
    // The bytes of a good save, for comparison after the failing one.
    const std::string before = test::readFile(path);
    EXPECT_EQ(ops.count(Call::fsync), 2u);  // the file, then the folder

    defaults.setInteger("notebookMergeVersion", 2);
    // Starts from zero after the first flush, so that flush's two syncs do not shift the
    // numbering.
    int syncs = 0;
    ops.failWhen(
        [&](Call call, const std::string&) {
          if (c.failingSync == 0) return call == Call::renameat;
          // The && counts only fsync calls, so 1 picks the sync of the file and 2 the sync of its
          // folder.
          return call == Call::fsync && ++syncs == c.failingSync;
        },
        c.error);
    DiagnosticCapture capture;
    auto flushed = defaults.flush();
    ASSERT_FALSE(flushed.has_value());
    EXPECT_EQ(flushed.error(), UserDefaultsFlushError::system(c.error));
    EXPECT_EQ(flushed.error().description(), std::strerror(c.error));
    EXPECT_EQ(failures, 1);
    // One failed flush logs one line: writeFile() reports it and flush() adds nothing.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "[Wrenfold] Couldn't save the user defaults to " + path + ": " + std::strerror(c.error));
    // The new value is still in memory and still pending.
    EXPECT_EQ(defaults.integer("notebookMergeVersion"), 2);
    // When the folder's sync fails the rename has already taken place, so the file may hold the
    // new value. In the other two cases the saved file must be untouched.
    if (c.failingSync != 2) {
      EXPECT_EQ(test::readFile(path), before);
    }

    ops.clear();
    // No new set() is needed: the failed flush left savedGeneration_ behind, so the same change is
    // still pending and now goes through.
    ASSERT_TRUE(defaults.flush());
    EXPECT_EQ(fileContents(path).at("notebookMergeVersion"), PropertyValue::integer(2));
    EXPECT_EQ(ops.openDescriptors(), 0);
    // A temporary file left behind by the failed attempt would show up as a second name.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"d.plist"});
  }
}

TEST(PlistUserDefaults, ABurstOfChangesIsOneWrite) {
  test::TempDir dir;
  std::string path = dir / "d.plist";
  // Atomic because didWrite runs on whichever thread does the write.
  std::atomic<int> writes = 0;
  Options options = manualWrites();
  options.didWrite = [&] { ++writes; };
  {
    PlistUserDefaults defaults(path, options);
    // Every value differs from the one before it, so all 50 calls count as changes. The last one
    // stores 49, which the equal value below relies on.
    for (int i = 0; i < 50; ++i) defaults.setInteger("counter", i);
    EXPECT_TRUE(defaults.flush());
    EXPECT_EQ(writes, 1);
    // Nothing new: neither a flush nor storing an equal value writes.
    defaults.setInteger("counter", 49);
    EXPECT_TRUE(defaults.flush());
    EXPECT_EQ(writes, 1);
    // Left pending on purpose: there is no flush before the scope ends.
    defaults.setInteger("counter", 50);
  }
  // The destructor wrote the last change.
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(fileContents(path).at("counter"), PropertyValue::integer(50));
}

TEST(PlistUserDefaults, TheBackgroundWriterSavesWithoutAFlush) {
  test::TempDir dir;
  std::string path = dir / "d.plist";
  std::mutex mutex;
  std::condition_variable written;
  int writes = 0;
  Options options;
  // With no delay the writer flushes as soon as it wakes, without collecting a burst.
  options.writeDelay = std::chrono::milliseconds(0);
  options.didWrite = [&] {
    std::lock_guard lock(mutex);
    ++writes;
    written.notify_all();
  };
  // Declared after the mutex, the condition and the counter, so it is destroyed first: its thread
  // is joined before the things didWrite uses are gone.
  PlistUserDefaults defaults(path, options);
  defaults.setBoolean("welcome.shown.v1", true);
  {
    // Waits for the event, not for a time: the bound only stops a broken
    // writer from hanging the run.
    std::unique_lock lock(mutex);
    // The predicate also covers a write that finished before the wait began, whose notification
    // nobody heard.
    ASSERT_TRUE(written.wait_for(lock, std::chrono::minutes(2), [&] { return writes > 0; }));
  }
  // didWrite runs after the file is complete, and there was only one change, so no write can be
  // under way during this read.
  EXPECT_EQ(fileContents(path).at("welcome.shown.v1"), PropertyValue::boolean(true));
}

TEST(PlistUserDefaults, ADamagedFileIsMovedAsideAndNeverOverwritten) {
  // A valid file that one case cuts short. A binary property list ends in a fixed 32-byte trailer,
  // so losing five bytes leaves the header right and the rest unusable.
  std::string binary = *serializePropertyList(PropertyValue::dictionary({{"a", PropertyValue::integer(1)}}),
                                              PropertyListFormat::binary);
  struct Case {
    const char* name;
    std::string contents;
  };
  // An empty file belongs here: it counts as damaged, whereas a missing file is an ordinary empty
  // domain.
  const Case cases[] = {
      {"garbage", "\x01\x02 definitely not a property list"},
      {"old text form", "{ isActive = YES; }"},
      {"truncated binary", binary.substr(0, binary.size() - 5)},
      {"top level not a dictionary",
       *serializePropertyList(PropertyValue::array({PropertyValue::integer(1)}), PropertyListFormat::xml)},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string path = dir.write("com.wrenfold.app.plist", c.contents);
    DiagnosticCapture capture;
    {
      PlistUserDefaults defaults(path, manualWrites());
      EXPECT_TRUE(defaults.damagedFileFound());
      EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
      // The constructor has already moved the file, before anything was stored or written.
      EXPECT_FALSE(fs::exists(path));
      defaults.setString("dateFormat", "yyyy");
      // After the move the object may write again, so this creates a new file at the old path.
      EXPECT_TRUE(defaults.flush());
    }
    auto copies = corruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    const std::string prefix = "com.wrenfold.app.plist.corrupt-";
    ASSERT_TRUE(copies[0].starts_with(prefix)) << copies[0];
    EXPECT_TRUE(isStamp(std::string_view(copies[0]).substr(prefix.size()))) << copies[0];
    // The copy must hold the original bytes exactly, since it is all that is left of the user's
    // data.
    EXPECT_EQ(test::readFile(dir / copies[0]), c.contents);
    EXPECT_EQ(fileContents(path).at("dateFormat"), PropertyValue::string("yyyy"));
    auto lines = capture.lines();
    // Just the line about the move: neither the flush nor the destructor adds another.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("[Wrenfold] User defaults file " + path + " is damaged (")) << lines[0];
    EXPECT_NE(lines[0].find("moved it to " + dir / copies[0]), std::string::npos) << lines[0];
  }
}

TEST(PlistUserDefaults, ASecondDamagedFileGetsItsOwnName) {
  test::TempDir dir;
  DiagnosticCapture capture;
  // Each round writes a damaged file at the same path and lets the constructor move it away, which
  // frees the path for the next round.
  for (const char* contents : {"first damage", "second damage", "third damage"}) {
    std::string path = dir.write("d.plist", contents);
    PlistUserDefaults defaults(path, manualWrites());
  }
  // Within one second the stamp repeats; the copies still never replace
  // each other.
  auto copies = corruptCopies(dir);
  ASSERT_EQ(copies.size(), 3u);
  for (const auto& name : copies) {
    ASSERT_TRUE(name.starts_with("d.plist.corrupt-")) << name;
    // 16 is the length of "d.plist.corrupt-": 7 characters for the file name and 9 for the rest.
    EXPECT_TRUE(isStamp(std::string_view(name).substr(16))) << name;
  }
  std::vector<std::string> contents;
  for (const auto& name : copies) contents.push_back(test::readFile(dir / name));
  // Sorted by content, so the check does not depend on which copy was given which suffix.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
}

TEST(PlistUserDefaults, AFileThatCannotBeReadIsNeverWritten) {
  test::TempDir dir;
  std::string path = dir / "d.plist";
  // A link that loops: reading fails with ELOOP, and a write would replace
  // the link with a file.
  ASSERT_EQ(::symlink("d.plist", path.c_str()), 0);
  DiagnosticCapture capture;
  {
    PlistUserDefaults defaults(path, manualWrites());
    defaults.setBoolean("isActive", true);
    // The domain still works in memory; only saving is refused.
    EXPECT_EQ(defaults.boolean("isActive"), true);
    auto flushed = defaults.flush();
    ASSERT_FALSE(flushed.has_value());
    // This kind of error, unlike a system error, means that no write was attempted.
    EXPECT_EQ(flushed.error().kind, UserDefaultsFlushError::Kind::fileUnreadable);
  }
  // By now the destructor has tried to save as well, so the link has survived both attempts.
  EXPECT_TRUE(fs::is_symlink(path));
  // Unreadable is not damaged: nothing may be moved aside when the content was never seen.
  EXPECT_TRUE(corruptCopies(dir).empty());
  ASSERT_FALSE(capture.lines().empty());
  EXPECT_TRUE(capture.lines()[0].starts_with("[Wrenfold] Couldn't read user defaults file " + path))
      << capture.lines()[0];
}

TEST(PlistUserDefaults, SavesIntoAConfigurationFolderThatIsALinkToOurPrivateFolder) {
  test::TempDir dir;
  std::string real = dir.mkdir("dotfiles/wrenfold");
  ::chmod(real.c_str(), 0700);
  // The link's target has mode 0700, which is what makes it acceptable;
  // AFailedWriteKeepsTheChangesAndSaysSo has the same layout with 0755 and expects a refusal.
  ASSERT_EQ(::symlink(real.c_str(), (dir / "wrenfold").c_str()), 0);
  std::string path = dir / "wrenfold/com.wrenfold.app.plist";
  Options options = manualWrites();
  int failures = 0;
  options.didFailToWrite = [&] { ++failures; };
  {
    PlistUserDefaults defaults(path, options);
    defaults.setString("timeFormat", "HH:mm");
    EXPECT_TRUE(defaults.flush());
  }
  EXPECT_EQ(failures, 0);
  // Read through the real folder, which shows that the file landed in the link's target.
  EXPECT_EQ(fileContents(real + "/com.wrenfold.app.plist").at("timeFormat"), PropertyValue::string("HH:mm"));
  // Making the folder private must not replace the user's link with a folder.
  EXPECT_TRUE(fs::is_symlink(dir / "wrenfold"));
  PlistUserDefaults reopened(path, manualWrites());
  EXPECT_EQ(reopened.string("timeFormat"), "HH:mm");
}

TEST(PlistUserDefaults, AFailedWriteKeepsTheChangesAndSaysSo) {
  test::TempDir dir;
  std::string real = dir.mkdir("real");
  ::chmod(real.c_str(), 0755);
  // The domain's folder is a symbolic link to a folder others can read,
  // which is not ours to write into.
  ASSERT_EQ(::symlink("real", (dir / "link").c_str()), 0);
  std::string path = dir / "link/d.plist";
  DiagnosticCapture capture;
  Options options = manualWrites();
  int failures = 0;
  int writes = 0;
  options.didFailToWrite = [&] { ++failures; };
  options.didWrite = [&] { ++writes; };
  PlistUserDefaults defaults(path, options);
  defaults.setString("timeFormat", "HH:mm");
  // The write is refused at the folder, before any file is made, and the outcome goes three ways:
  // the return value, didFailToWrite and a logged line.
  EXPECT_FALSE(defaults.flush());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(defaults.string("timeFormat"), "HH:mm");
  // Looked up through the real folder, so the check does not depend on the link.
  EXPECT_FALSE(fs::exists(dir / "real/d.plist"));
  ASSERT_FALSE(capture.lines().empty());
  EXPECT_TRUE(capture.lines()[0].starts_with("[Wrenfold] Couldn't save the user defaults to " + path + ": "))
      << capture.lines()[0];
}

TEST(PlistUserDefaults, AReaderInAnotherProcessReloadsWhatTheWriterSaved) {
  test::TempDir dir;
  std::string path = dir / "suite.plist";
  Options readOnly = manualWrites();
  readOnly.access = Options::Access::readOnly;

  PlistUserDefaults writer(path, manualWrites());
  PlistUserDefaults reader(path, readOnly);
  // The file does not exist yet, and opening it read-only is no error: the reader just starts
  // empty.
  EXPECT_EQ(reader.string("caretColour.v1"), std::nullopt);

  writer.setString("caretColour.v1", "moss");
  writer.setData("caretColour.terminalTones.v1", R"({"accent":1})");
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(reader.string("caretColour.v1"), std::nullopt);  // until it reloads
  reader.reload();
  EXPECT_EQ(reader.string("caretColour.v1"), "moss");
  EXPECT_EQ(reader.data("caretColour.terminalTones.v1"), R"({"accent":1})");

  writer.remove("caretColour.terminalTones.v1");
  ASSERT_TRUE(writer.flush());
  reader.reload();
  // A reload replaces the whole domain and does not merge, so a key missing from the file
  // disappears from memory too.
  EXPECT_EQ(reader.data("caretColour.terminalTones.v1"), std::nullopt);

  // The reader never writes, not even what it was told to store.
  std::string before = test::readFile(path);
  reader.setString("caretColour.v1", "ember");
  // Succeeds although the reader has a value of its own: flush() returns for a read-only object
  // before it compares generations.
  EXPECT_TRUE(reader.flush());
  EXPECT_EQ(test::readFile(path), before);
}

TEST(PlistUserDefaults, AReaderLeavesADamagedFileWhereItIs) {
  test::TempDir dir;
  std::string path = dir.write("suite.plist", "damaged");
  Options readOnly = manualWrites();
  readOnly.access = Options::Access::readOnly;
  DiagnosticCapture capture;
  {
    PlistUserDefaults reader(path, readOnly);
    EXPECT_TRUE(reader.dictionaryRepresentation().empty());
  }
  EXPECT_EQ(test::readFile(path), "damaged");
  EXPECT_TRUE(corruptCopies(dir).empty());
  // The line comes from the load. The destructor's flush returns early and logs nothing.
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(PlistUserDefaults, ReloadingAWritableDomainOnlyReads) {
  test::TempDir dir;
  std::string path = dir / "d.plist";
  PlistUserDefaults defaults(path, manualWrites());

  // Unsaved changes stay in memory for the writer to save; reload writes
  // nothing, not even a file that is not there yet.
  defaults.setInteger("notebookMergeVersion", 2);
  // The file is absent, so taking it in would empty the domain. reload() sees that generation_ is
  // ahead of savedGeneration_ and returns before it touches memory.
  defaults.reload();
  EXPECT_EQ(defaults.integer("notebookMergeVersion"), 2);
  EXPECT_FALSE(fs::exists(path));

  // Once saved, a reload takes in what another process wrote since.
  ASSERT_TRUE(defaults.flush());
  {
    // A second object on the same path stands in for the other process; its scope ends before the
    // reload, so nothing of it is still pending.
    PlistUserDefaults other(path, manualWrites());
    other.setInteger("notebookMergeVersion", 3);
    ASSERT_TRUE(other.flush());
  }
  std::string written = test::readFile(path);
  // The flush above left nothing pending, so this time the file wins over memory.
  defaults.reload();
  EXPECT_EQ(defaults.integer("notebookMergeVersion"), 3);
  EXPECT_EQ(test::readFile(path), written);
}

TEST(PlistUserDefaults, ConcurrentWritersEndConsistent) {
  test::TempDir dir;
  std::string path = dir / "d.plist";
  constexpr int writerCount = 4;
  constexpr int keyCodesByName = 150;
  std::atomic<bool> done = false;
  std::atomic<int> mismatches = 0;
  {
    Options options;
    options.writeDelay = std::chrono::milliseconds(0);  // the background writer races the rest
    PlistUserDefaults defaults(path, options);
    std::thread reader([&] {
      while (!done) {
        auto snapshot = defaults.dictionaryRepresentation();
        for (const auto& [key, value] : snapshot)
          if (key.starts_with("w") && value.type() != PropertyValue::Type::integer) ++mismatches;
        // This flush competes with the background writer and the setters. It may find nothing to
        // do, but it must not fail.
        if (!defaults.flush()) ++mismatches;
        // The file on disk is always a whole domain.
        if (fs::exists(path)) {
          auto parsed = parsePropertyList(test::readFile(path));
          if (!parsed || !parsed->asDictionary()) ++mismatches;
        }
      }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < writerCount; ++w) {
      writers.emplace_back([&, w] {
        for (int i = 0; i < keyCodesByName; ++i) {
          // Each thread has its own prefix, so no other thread touches these keys and the value
          // read back must be the one just stored.
          std::string key = "w" + std::to_string(w) + "." + std::to_string(i);
          defaults.setInteger(key, i);
          if (defaults.integer(key) != i) ++mismatches;  // seen at once
          // All the threads fight over this one key. Its final value is not predictable, so below
          // it is only counted and compared with the file.
          defaults.setData("shared", std::to_string(w) + ":" + std::to_string(i));
          // Removes i = 0, 3, ... 147, which is 50 of the 150 keys.
          if (i % 3 == 0) defaults.remove(key);
        }
      });
    }
    for (auto& t : writers) t.join();
    done = true;
    // Joined after the writers, so from here on nobody changes the domain and memory and file can
    // be compared.
    reader.join();
    EXPECT_EQ(mismatches, 0);
    ASSERT_TRUE(defaults.flush());
    auto final = defaults.dictionaryRepresentation();
    EXPECT_EQ(fileContents(path), final);
    // (150 + 2) / 3 is 50 removed keys per thread, which leaves 100. Four threads keep 400, and
    // the shared key makes 401.
    EXPECT_EQ(final.size(), 1u + writerCount * (keyCodesByName - (keyCodesByName + 2) / 3));
  }
  PlistUserDefaults reopened(path, manualWrites());
  // 149 leaves a remainder of 2 when divided by 3, so the last key stays, while key 0 was removed.
  EXPECT_EQ(reopened.integer("w3.149"), 149);
  EXPECT_EQ(reopened.object("w3.0"), std::nullopt);
}

}  // namespace
}  // namespace wf
