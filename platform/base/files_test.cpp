#include "platform/base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "tests/support/file_checks.h"
#include "tests/support/memory_mappings.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::modeOf;
using test::namesIn;
using test::ScopedUmask;

// Real calls, except that one chosen step fails with a chosen errno, and
// writes can be made short and interrupted.
class ScriptedOps : public FileWriteOps {
 public:
  enum class Step { none, openTemporary, fchmod, write, fsync, close, rename, syncFolder };

  Step failAt = Step::none;
  int failure = EIO;
  std::size_t maxWrite = SIZE_MAX;
  bool interruptEveryOtherCall = false;
  bool writeMakesNoProgress = false;
  int existingNamesToReport = 0;
  int writeCalls = 0;
  int fsyncCalls = 0;
  int temporaryFd = -1;

  int openat(int dirfd, const char* path, int flags, mode_t mode) override {
    if (flags & O_CREAT) {
      if (existingNamesToReport > 0) {
        --existingNamesToReport;
        errno = EEXIST;
        return -1;
      }
      if (failAt == Step::openTemporary) return fail<int>();
      temporaryFd = FileWriteOps::openat(dirfd, path, flags, mode);
      return temporaryFd;
    }
    return FileWriteOps::openat(dirfd, path, flags, mode);
  }
  int fchmod(int fd, mode_t mode) override {
    if (failAt == Step::fchmod) return fail<int>();
    return FileWriteOps::fchmod(fd, mode);
  }
  ssize_t write(int fd, const void* data, size_t size) override {
    ++writeCalls;
    if (failAt == Step::write && writeCalls > 1) return fail<ssize_t>();  // fails half-way
    if (interruptEveryOtherCall && writeCalls % 2 == 0) {
      errno = EINTR;
      return -1;
    }
    if (writeMakesNoProgress) {
      errno = 0;
      return 0;
    }
    return FileWriteOps::write(fd, data, std::min(size, maxWrite));
  }
  int fsync(int fd) override {
    ++fsyncCalls;
    if (failAt == Step::fsync && fd == temporaryFd) return fail<int>();
    if (failAt == Step::syncFolder && fd != temporaryFd) return fail<int>();
    return FileWriteOps::fsync(fd);
  }
  int close(int fd) override {
    int result = FileWriteOps::close(fd);
    if (failAt == Step::close && fd == temporaryFd) return fail<int>();
    return result;
  }
  int renameat(int fromDir, const char* from, int toDir, const char* to) override {
    if (failAt == Step::rename) return fail<int>();
    return FileWriteOps::renameat(fromDir, from, toDir, to);
  }

 private:
  template <class R>
  R fail() {
    errno = failure;
    return -1;
  }
};

// ---- Writing a whole buffer ------------------------------------------------------

TEST(WriteAllAndSync, WritesEverythingThenFlushesOrSaysWhy) {
  using Step = ScriptedOps::Step;
  struct Case {
    const char* name;
    std::string bytes;
    void (*script)(ScriptedOps&);
    std::optional<int> error;
    std::string onDisk;
    int fsyncs;
  };
  const Case cases[] = {
      {"whole at once", "hello", [](ScriptedOps&) {}, std::nullopt, "hello", 1},
      {"one byte at a time", "hello", [](ScriptedOps& s) { s.maxWrite = 1; }, std::nullopt, "hello", 1},
      {"interrupted then done", "hello", [](ScriptedOps& s) { s.interruptEveryOtherCall = true; }, std::nullopt,
       "hello", 1},
      {"empty is only flushed", "", [](ScriptedOps&) {}, std::nullopt, "", 1},
      {"no progress", "hello", [](ScriptedOps& s) { s.writeMakesNoProgress = true; }, EIO, "", 0},
      {"write fails half-way", "hello",
       [](ScriptedOps& s) {
         s.maxWrite = 2;
         s.failAt = Step::write;
         s.failure = EDQUOT;
       },
       EDQUOT, "he", 0},
      {"flush fails", "hello", [](ScriptedOps& s) { s.failAt = Step::fsync; }, EIO, "hello", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto path = dir / "file";
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    ASSERT_TRUE(fd);
    ScriptedOps ops;
    ops.temporaryFd = fd.get();
    c.script(ops);
    auto written = writeAllAndSync(fd.get(), c.bytes, ops);
    if (c.error) {
      ASSERT_FALSE(written);
      EXPECT_EQ(written.error(), SystemError{*c.error});
    } else {
      EXPECT_TRUE(written);
    }
    EXPECT_EQ(test::readFile(path), c.onDisk);
    EXPECT_EQ(ops.fsyncCalls, c.fsyncs);
  }
}

// ---- Atomic writes ------------------------------------------------------------

TEST(WriteFileAtomically, WritesTheWholeContentWithTheModeAskedFor) {
  test::TempDir dir;
  ScopedUmask umask(022);
  struct Case {
    const char* name;
    mode_t mode;
  };
  for (const Case& c : {Case{"token", 0600}, Case{"prompt.md", 0644}, Case{"shared", 0666}}) {
    SCOPED_TRACE(c.name);
    std::string path = dir / c.name;
    ASSERT_TRUE(writeFileAtomically(path, "hello", c.mode).has_value());
    EXPECT_EQ(test::readFile(path), "hello");
    EXPECT_EQ(modeOf(path), c.mode);
  }
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"prompt.md", "shared", "token"}));
}

TEST(WriteFileAtomically, ReplacesAnExistingFileWhole) {
  test::TempDir dir;
  std::string path = dir.write("notebook.json", std::string(100000, 'o'));
  ::chmod(path.c_str(), 0644);
  std::string bytes(300000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(writeFileAtomically(path, bytes, 0600).has_value());
  EXPECT_EQ(test::readFile(path), bytes);
  EXPECT_EQ(modeOf(path), 0600u);
  ASSERT_TRUE(writeFileAtomically(path, "", 0600).has_value());
  EXPECT_EQ(test::readFile(path), "");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"notebook.json"});
}

TEST(WriteFileAtomically, WritesPiecesAsOneFileInTheirOrderInFewWrites) {
  test::TempDir dir;
  ScriptedOps ops;
  const std::string large(3 << 20, 'L');
  std::vector<std::string> small;
  for (int i = 0; i < 20000; ++i) small.push_back("piece " + std::to_string(i) + ",");
  std::vector<std::string_view> pieces = {"{", "", large};
  for (const auto& piece : small) pieces.push_back(piece);
  pieces.push_back(large);
  pieces.push_back("}");
  std::string whole;
  for (std::string_view piece : pieces) whole += piece;

  ASSERT_TRUE(writeFileAtomically(dir / "pieces.json", pieces, 0600, ops).has_value());
  EXPECT_EQ(test::readFile(dir / "pieces.json"), whole);
  EXPECT_EQ(modeOf(dir / "pieces.json"), 0600u);
  EXPECT_LE(ops.writeCalls, 6);
}

TEST(WriteFileAtomically, RetriesShortAndInterruptedWrites) {
  test::TempDir dir;
  ScriptedOps ops;
  ops.maxWrite = 3;
  ops.interruptEveryOtherCall = true;
  std::string path = dir / "a.json";
  ASSERT_TRUE(writeFileAtomically(path, "0123456789abcdef", 0600, ops).has_value());
  EXPECT_EQ(test::readFile(path), "0123456789abcdef");
  // Six writes of at most three bytes, each but the first after an interruption.
  EXPECT_EQ(ops.writeCalls, 11);
}

TEST(WriteFileAtomically, PicksAnotherTemporaryNameWhenOneIsTaken) {
  test::TempDir dir;
  ScriptedOps ops;
  ops.existingNamesToReport = 3;
  ASSERT_TRUE(writeFileAtomically(dir / "a.json", "x", 0600, ops).has_value());
  EXPECT_EQ(test::readFile(dir / "a.json"), "x");
}

TEST(WriteFileAtomically, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
  using Step = ScriptedOps::Step;
  struct Case {
    const char* name;
    Step step;
    int error;
  };
  const Case cases[] = {
      {"creating the temporary file", Step::openTemporary, EACCES},
      {"setting the mode", Step::fchmod, EPERM},
      {"writing half-way", Step::write, ENOSPC},
      {"flushing", Step::fsync, EIO},
      {"closing", Step::close, EDQUOT},
      {"renaming", Step::rename, EXDEV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool hadOldFile : {true, false}) {
      SCOPED_TRACE(hadOldFile ? "over an old file" : "new file");
      test::TempDir dir;
      std::string path = dir / "notebook.json";
      if (hadOldFile) dir.write("notebook.json", "{\"old\":true}");
      ScriptedOps ops;
      ops.failAt = c.step;
      ops.failure = c.error;
      ops.maxWrite = 4;  // so a write can fail after some bytes went out
      auto result = writeFileAtomically(path, "{\"new\":true,\"padding\":\"....\"}", 0600, ops);
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), SystemError{c.error});
      if (hadOldFile) {
        EXPECT_EQ(test::readFile(path), "{\"old\":true}");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"notebook.json"});
      } else {
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
      }
    }
  }
}

TEST(WriteFileDurably, AFailedFlushOfTheFolderIsReportedOnlyToADurableWrite) {
  struct Case {
    const char* name;
    bool durable;
  };
  for (const Case c : {Case{"atomic write", false}, Case{"durable write", true}}) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string path = dir.write("d.plist", "old");
    ScriptedOps ops;
    ops.failAt = ScriptedOps::Step::syncFolder;
    auto result = c.durable ? writeFileDurably(path, "new", 0600, ops) : writeFileAtomically(path, "new", 0600, ops);
    // The file is in place either way; only its durability is in doubt.
    EXPECT_EQ(test::readFile(path), "new");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"d.plist"});
    EXPECT_EQ(ops.fsyncCalls, 2);  // the file, then its folder
    if (c.durable) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), SystemError{EIO});
    } else {
      EXPECT_TRUE(result.has_value());
    }
  }
}

TEST(WriteFileAtomically, FailsWhenTheFolderIsMissing) {
  test::TempDir dir;
  auto result = writeFileAtomically(dir / "missing/a.json", "x", 0600);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code, ENOENT);
  EXPECT_EQ(result.error().description(), std::strerror(ENOENT));
}

TEST(WriteFileAtomically, ReplacesASymbolicLinkRatherThanWritingThroughIt) {
  test::TempDir dir;
  std::string outside = dir.write("outside.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), (dir / "link").c_str()), 0);
  ASSERT_TRUE(writeFileAtomically(dir / "link", "new", 0600).has_value());
  EXPECT_EQ(test::readFile(outside), "keep");
  EXPECT_EQ(test::readFile(dir / "link"), "new");
  struct stat st{};
  ASSERT_EQ(::lstat((dir / "link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

// ---- Leftover temporary files ---------------------------------------------------

TEST(LeftoverTemporaryFiles, OnlyTheWritersOwnNamesAreTaken) {
  struct Case {
    const char* name;
    const char* fileName;
    bool taken;
  };
  const Case cases[] = {
      {"notebook", ".notebook.json.0123456789ab.tmp", true},
      {"name with dots", ".com.wrenfold.app.plist.ffffffffffff.tmp", true},
      {"one-letter name", ".a.000000000000.tmp", true},
      {"upper-case digits", ".notebook.json.0123456789AB.tmp", false},
      {"eleven digits", ".notebook.json.0123456789a.tmp", false},
      {"thirteen digits", ".notebook.json.0123456789abc.tmp", false},
      {"not hidden", "notebook.json.0123456789ab.tmp", false},
      {"no name", "..0123456789ab.tmp", false},
      {"another ending", ".notebook.json.0123456789ab.tmp~", false},
      {"no dot before the digits", ".notebook.json0123456789ab.tmp", false},
      {"a user's file", ".notes.tmp", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isTemporaryFileName(c.fileName), c.taken);
  }
  // What the writer really makes is taken.
  struct NameRecordingOps : FileWriteOps {
    std::string temporary;
    int renameat(int fromDir, const char* from, int toDir, const char* to) override {
      temporary = from;
      return FileWriteOps::renameat(fromDir, from, toDir, to);
    }
  };
  test::TempDir dir;
  NameRecordingOps ops;
  ASSERT_TRUE(writeFileAtomically(dir / "com.wrenfold.app.plist", "x", 0600, ops).has_value());
  EXPECT_TRUE(isTemporaryFileName(ops.temporary)) << ops.temporary;
}

TEST(LeftoverTemporaryFiles, RegularFilesGoAndEverythingElseStays) {
  test::TempDir dir;
  const std::string leftover = ".notebook.json.0123456789ab.tmp";
  dir.write(leftover, "half");
  dir.write(".d.plist.aaaaaaaaaaaa.tmp", "half");
  dir.write("notebook.json", "{}");
  dir.mkdir(".folder.0123456789ab.tmp");
  dir.write("sub/" + leftover, "not looked into");
  dir.write("outside", "x");
  ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / ".link.0123456789ab.tmp").c_str()), 0);

  EXPECT_EQ(removeLeftoverTemporaryFiles(dir.path()), 2u);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".folder.0123456789ab.tmp", ".link.0123456789ab.tmp",
                                                           "notebook.json", "outside", "sub"}));
  EXPECT_EQ(namesIn(dir / "sub"), std::vector<std::string>{leftover});
  EXPECT_EQ(removeLeftoverTemporaryFiles(dir / "missing"), 0u);
}

// ---- Private folders ------------------------------------------------------------

TEST(EnsurePrivateFolder, CreatesMissingFoldersWithMode0700) {
  test::TempDir dir;
  ScopedUmask umask(022);
  std::string path = dir / "share/group-containers/Q7ZT4MVX2R.com.wrenfold.app";
  ASSERT_TRUE(ensurePrivateFolder(path).has_value());
  EXPECT_EQ(modeOf(dir / "share"), 0700u);
  EXPECT_EQ(modeOf(dir / "share/group-containers"), 0700u);
  EXPECT_EQ(modeOf(path), 0700u);
  // A second call finds it in order; a trailing slash names the same folder.
  EXPECT_TRUE(ensurePrivateFolder(path).has_value());
  EXPECT_TRUE(ensurePrivateFolder(path + "/").has_value());
}

TEST(EnsurePrivateFolder, TightensOurExistingFolderButLeavesItsParentsAlone) {
  test::TempDir dir;
  std::string parent = dir.mkdir("home");
  std::string path = dir.mkdir("home/app");
  ::chmod(parent.c_str(), 0755);
  ::chmod(path.c_str(), 0755);
  dir.write("home/app/kept.txt", "x");
  ASSERT_TRUE(ensurePrivateFolder(path).has_value());
  EXPECT_EQ(modeOf(path), 0700u);
  EXPECT_EQ(modeOf(parent), 0755u);
  EXPECT_EQ(test::readFile(dir / "home/app/kept.txt"), "x");
}

TEST(EnsurePrivateFolder, AcceptsALinkToOurOwnPrivateFolderAndLeavesItAsItIs) {
  // As a dotfile manager makes it: the configuration folder is a link.
  test::TempDir dir;
  std::string target = dir.mkdir("dotfiles/wrenfold");
  ::chmod(target.c_str(), 0700);
  ASSERT_EQ(::symlink(target.c_str(), (dir / "wrenfold").c_str()), 0);
  EXPECT_TRUE(ensurePrivateFolder(dir / "wrenfold").has_value());
  EXPECT_TRUE(ensurePrivateFolder(dir / "wrenfold/").has_value());
  struct stat st{};
  ASSERT_EQ(::lstat((dir / "wrenfold").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(modeOf(target), 0700u);
  // A folder made inside it is ours as usual.
  EXPECT_TRUE(ensurePrivateFolder(dir / "wrenfold/sub").has_value());
  EXPECT_EQ(modeOf(target + "/sub"), 0700u);
}

TEST(EnsurePrivateFolder, RefusesWhatIsNotOurOwnRealFolder) {
  test::TempDir dir;
  std::string target = dir.mkdir("elsewhere");
  ::chmod(target.c_str(), 0755);
  std::string groupReadable = dir.mkdir("shared");
  ::chmod(groupReadable.c_str(), 0750);
  ASSERT_EQ(::symlink(target.c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink(groupReadable.c_str(), (dir / "link to shared").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
  dir.write("file", "x");
  ASSERT_EQ(::symlink((dir / "file").c_str(), (dir / "link to file").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  struct Case {
    const char* name;
    std::string path;
    int error;
  };
  const Case cases[] = {
      {"symbolic link to a folder others can read", dir / "link", ELOOP},
      {"symbolic link to a folder its group can read", dir / "link to shared", ELOOP},
      {"symbolic link to a file", dir / "link to file", ELOOP},
      {"dangling symbolic link", dir / "dangling", ELOOP},
      {"regular file", dir / "file", ENOTDIR},
      {"FIFO", dir / "fifo", ENOTDIR},
      {"file on the way", dir / "file/sub", ENOTDIR},
      {"empty path", "", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = ensurePrivateFolder(c.path);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, c.error);
  }
  // Nothing behind a refused link is tightened.
  EXPECT_EQ(modeOf(target), 0755u);
  EXPECT_EQ(modeOf(groupReadable), 0750u);
}

TEST(EnsurePrivateFolder, RefusesAFolderOwnedBySomeoneElse) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  test::TempDir dir;
  std::string path = dir.mkdir("theirs");
  ::chmod(path.c_str(), 0755);
  ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0);
  auto result = ensurePrivateFolder(path);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code, EPERM);
  EXPECT_EQ(modeOf(path), 0755u);

  // Nor is it accepted behind a link, however private it is.
  ::chmod(path.c_str(), 0700);
  ASSERT_EQ(::symlink(path.c_str(), (dir / "link").c_str()), 0);
  auto linked = ensurePrivateFolder(dir / "link");
  ASSERT_FALSE(linked.has_value());
  EXPECT_EQ(linked.error().code, ELOOP);
}

// ---- Bounded reads --------------------------------------------------------------

class BoundedRead : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = UniqueFd(::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder_);
  }
  test::TempDir dir_;
  UniqueFd folder_;
};

TEST_F(BoundedRead, ReadsARegularFileUpToTheCap) {
  dir_.write("ten", "0123456789");
  dir_.write("empty", "");
  std::string big(200000, 'b');
  big[199999] = 'e';
  dir_.write("big", big);

  struct stat st{};
  EXPECT_EQ(readRegularFileAt(folder_.get(), "ten", 10, &st), "0123456789");
  EXPECT_EQ(st.st_size, 10);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(readRegularFileAt(folder_.get(), "ten", 11), "0123456789");
  EXPECT_EQ(readRegularFileAt(folder_.get(), "ten", 9), std::unexpected(ReadFailure{ReadFailure::Kind::tooLarge}));
  EXPECT_EQ(readRegularFileAt(folder_.get(), "empty", 0), "");
  EXPECT_EQ(readRegularFileAt(folder_.get(), "big", 200000), big);
  EXPECT_EQ(readRegularFileAt(folder_.get(), "big", 199999),
            std::unexpected(ReadFailure{ReadFailure::Kind::tooLarge}));
  EXPECT_EQ(readFileCapped(dir_ / "big", SIZE_MAX), big);
}

// A file past the cap is refused by the size it reports: nothing of it is
// read or even made room for (here a sparse terabyte, which no memory holds).
TEST_F(BoundedRead, AFileLargerThanTheCapIsRefusedBeforeItIsRead) {
  constexpr off_t terabyte = off_t{1} << 40;
  {
    UniqueFd file(::open((dir_ / "huge").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(file);
    if (::ftruncate(file.get(), terabyte) != 0) GTEST_SKIP() << "no sparse files here";
  }
  const std::size_t cap = std::size_t{1} << 39;
  EXPECT_EQ(readFileCapped(dir_ / "huge", cap), std::unexpected(ReadFailure{ReadFailure::Kind::tooLarge}));
  EXPECT_EQ(readRegularFileAt(folder_.get(), "huge", cap), std::unexpected(ReadFailure{ReadFailure::Kind::tooLarge}));
}

TEST_F(BoundedRead, APrefixReadStopsAtItsLimitAndSmallFilesStaySmall) {
  std::string big(200000, 'p');
  dir_.write("big", big);
  dir_.write("ten", "0123456789");
  EXPECT_EQ(readRegularFilePrefixAt(folder_.get(), "big", 65536), big.substr(0, 65536));
  EXPECT_EQ(readRegularFilePrefixAt(folder_.get(), "ten", 65536), "0123456789");
  EXPECT_EQ(readRegularFilePrefixAt(folder_.get(), "ten", 4), "0123");
  // Many small files are held at once (prompt caches): the text must not
  // carry a read buffer far larger than itself.
  auto ten = readRegularFileAt(folder_.get(), "ten", 1 << 20);
  ASSERT_TRUE(ten);
  EXPECT_LT(ten->capacity(), 4096u);
}

// Advice on memory the allocator hands out outlives the buffer it was
// given for and stays on whatever comes there next: a large read leaves
// none, on its buffer or on the heap.
TEST_F(BoundedRead, ALargeReadLeavesNoLargePageAdviceBehind) {
  const std::string large(std::size_t{8} << 20, 'l');
  dir_.write("large", large);
  const auto read = readRegularFileAt(folder_.get(), "large", SIZE_MAX);
  ASSERT_EQ(read, large);
  for (const test::MemoryMapping& mapping : test::memoryMappings()) {
    if (mapping.name == "[heap]" || mapping.holds(read->data())) {
      EXPECT_EQ(mapping.largePageAdvice(), "") << std::hex << mapping.begin << " " << mapping.name;
    }
  }
}

TEST_F(BoundedRead, RefusesWhatIsNotARegularFileWithoutBlocking) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  dir_.mkdir("folder");
  dir_.write("target", "secret");
  ASSERT_EQ(::symlink((dir_ / "target").c_str(), (dir_ / "link").c_str()), 0);

  struct Case {
    const char* name;
    std::string entry;
    ReadFailure failure;
  };
  const Case cases[] = {
      {"FIFO with no writer", "fifo", {ReadFailure::Kind::notRegular}},
      {"folder", "folder", {ReadFailure::Kind::notRegular}},
      {"symbolic link", "link", {ReadFailure::Kind::system, ELOOP}},
      {"missing", "missing", {ReadFailure::Kind::system, ENOENT}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readRegularFileAt(folder_.get(), c.entry, 1024), std::unexpected(c.failure));
  }
  // By path, links are followed, but the file must still be regular.
  EXPECT_EQ(readFileCapped(dir_ / "link", 1024), "secret");
  EXPECT_EQ(readFileCapped(dir_ / "fifo", 1024), std::unexpected(ReadFailure{ReadFailure::Kind::notRegular}));
}

TEST_F(BoundedRead, AnOpenPipeIsNotRegular) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  UniqueFd reader(fds[0]);
  UniqueFd writer(fds[1]);
  EXPECT_EQ(readRegularFile(reader.get(), 1024), std::unexpected(ReadFailure{ReadFailure::Kind::notRegular}));
}

TEST(ReadFailure, Descriptions) {
  EXPECT_EQ((ReadFailure{ReadFailure::Kind::system, ENOENT}.description()), std::strerror(ENOENT));
  EXPECT_FALSE(ReadFailure{ReadFailure::Kind::notRegular}.description().empty());
  EXPECT_FALSE(ReadFailure{ReadFailure::Kind::tooLarge}.description().empty());
}

// ---- UniqueFd -----------------------------------------------------------------

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(UniqueFd, ClosesWhatItOwnsExactlyOnce) {
  int first = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int second = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  {
    UniqueFd fd(first);
    fd.reset(first);  // resetting to the same descriptor keeps it open
    EXPECT_TRUE(isOpen(first));
    fd.reset(second);
    EXPECT_FALSE(isOpen(first));
    EXPECT_TRUE(isOpen(second));
    UniqueFd moved(std::move(fd));
    EXPECT_FALSE(fd);
    EXPECT_EQ(moved.get(), second);
    int released = moved.release();
    EXPECT_EQ(released, second);
  }
  EXPECT_TRUE(isOpen(second));
  ::close(second);
  {
    UniqueFd owner(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    int fd = owner.get();
    UniqueFd other;
    other = std::move(owner);
    EXPECT_TRUE(isOpen(fd));
    other.reset();
    EXPECT_FALSE(isOpen(fd));
  }
}

}  // namespace
}  // namespace wf
