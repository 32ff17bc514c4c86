/*
 * Exercises bookmarks against real folders in a temporary directory: data is made first, the file
 * system is then often changed, and resolving shows how the old data fares. Three outcomes are
 * told apart: reachable with unchanged data, reachable with refreshed data, and stale. Tests that
 * touch the disk create their own TempDir, and the one that changes the process's working
 * directory puts it back.
 */
#include "platform/base/folder_bookmark.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using State = FolderBookmark::State;

// Reports failure with EXPECT, since gtest's ASSERT macros cannot be used in a function that
// returns a value. Empty data then comes back, which resolves as stale.
FolderBookmark::Data bookmarkOf(const std::string& path) {
  auto data = FolderBookmark::makeBookmark(path);
  EXPECT_TRUE(data) << path << ": " << (data ? "" : data.error().description());
  return data ? *data : FolderBookmark::Data();
}

TEST(FolderBookmark, AnExistingFolderIsReachableWithoutRefresh) {
  test::TempDir dir;
  const std::string folder = dir.mkdir("Notes");
  const auto resolved = FolderBookmark::resolve(bookmarkOf(folder));
  EXPECT_EQ(resolved.state, State::reachable(folder));
  EXPECT_EQ(resolved.refreshedData, std::nullopt);
}

TEST(FolderBookmark, AFolderRecreatedAtThePathIsReachableWithFreshData) {
  test::TempDir dir;
  const std::string folder = dir.mkdir("Vault");
  const auto data = bookmarkOf(folder);
  // The old folder is kept (moved aside), so the new one cannot reuse its inode.
  ASSERT_EQ(std::rename(folder.c_str(), (dir / "Vault.old").c_str()), 0);
  dir.mkdir("Vault");

  const auto resolved = FolderBookmark::resolve(data);
  EXPECT_EQ(resolved.state, State::reachable(folder));
  ASSERT_TRUE(resolved.refreshedData);
  // The path is the same in both, so the difference lies in the device and inode bytes.
  EXPECT_NE(*resolved.refreshedData, data);
  EXPECT_EQ(*resolved.refreshedData, bookmarkOf(folder));

  const auto again = FolderBookmark::resolve(*resolved.refreshedData);
  EXPECT_EQ(again.state, State::reachable(folder));
  EXPECT_EQ(again.refreshedData, std::nullopt);
}

TEST(FolderBookmark, WhatResolvesAsStale) {
  test::TempDir dir;
  const std::string removed = dir.mkdir("Removed");
  const auto removedData = bookmarkOf(removed);
  ASSERT_EQ(::rmdir(removed.c_str()), 0);

  const std::string movedAway = dir.mkdir("Moved");
  const auto movedData = bookmarkOf(movedAway);
  // The same inode lives on as Elsewhere, but resolve looks only at the recorded path and does not
  // search for it.
  ASSERT_EQ(std::rename(movedAway.c_str(), (dir / "Elsewhere").c_str()), 0);

  const std::string file = dir.write("note.md", "text");
  const std::string replaced = dir.mkdir("Replaced");
  const auto replacedData = bookmarkOf(replaced);
  ASSERT_EQ(::rmdir(replaced.c_str()), 0);
  dir.write("Replaced", "now a file");

  // A well-formed record to damage below: its first 21 bytes are the header and the rest is the
  // path.
  const auto valid = bookmarkOf(dir.path());
  struct Case {
    const char* name;
    FolderBookmark::Data data;
  };
  // The first four cases decode properly and fail at open; the rest are refused by decodeRecord.
  // Strings with NULs inside pass an explicit length, as the constructor would otherwise stop at
  // the first NUL. For the unknown version, bytes 0-3 are kept and byte 4 becomes 2.
  const std::vector<Case> cases = {
      {"folder deleted", removedData},
      {"folder moved away", movedData},
      {"data of a file", bookmarkOf(file)},
      {"folder replaced by a file", replacedData},
      {"empty data", ""},
      {"header only", valid.substr(0, 21)},
      {"another format", std::string("book\0\0\0\0mark data from elsewhere", 32)},
      {"unknown version", valid.substr(0, 4) + '\x02' + valid.substr(5)},
      {"relative path inside", valid.substr(0, 21) + "relative/dir"},
      {"NUL inside the path", valid + std::string("\0x", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto resolved = FolderBookmark::resolve(c.data);
    EXPECT_EQ(resolved.state, State::stale());
    EXPECT_EQ(resolved.refreshedData, std::nullopt);
  }
}

TEST(FolderBookmark, ALinkToAFolderResolvesThroughTheLink) {
  test::TempDir dir;
  const std::string target = dir.mkdir("Target");
  const std::string link = dir / "Link";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  // The state carries the link's own path, not the target's, because makeBookmark does not resolve
  // links in the path it records.
  EXPECT_EQ(FolderBookmark::resolve(bookmarkOf(link)).state, State::reachable(link));
}

TEST(FolderBookmark, MakingDataOfAMissingPathFailsWithTheSystemError) {
  test::TempDir dir;
  auto data = FolderBookmark::makeBookmark(dir / "missing");
  ASSERT_FALSE(data);
  EXPECT_EQ(data.error(), SystemError{ENOENT});
  EXPECT_EQ(data.error().description(), "No such file or directory");

  auto empty = FolderBookmark::makeBookmark("");
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error(), SystemError{EINVAL});
}

TEST(FolderBookmark, ARelativePathIsMadeAbsolute) {
  test::TempDir dir;
  dir.mkdir("Sub");
  char saved[4096];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  auto data = FolderBookmark::makeBookmark("Sub");
  // Goes back before data is checked, so a failed assertion on it does not leave later tests in
  // the temporary folder.
  ASSERT_EQ(::chdir(saved), 0);
  ASSERT_TRUE(data);
  EXPECT_EQ(FolderBookmark::resolve(*data).state, State::reachable(dir.path() + "/Sub"));
}

TEST(FolderBookmark, TheRecordedPathIsReadWithoutResolving) {
  test::TempDir dir;
  const std::string folder = dir.mkdir("Gone");
  const auto data = bookmarkOf(folder);
  // With the folder gone, only the bytes of the record can supply the path.
  ASSERT_EQ(::rmdir(folder.c_str()), 0);
  EXPECT_EQ(FolderBookmark::recordedPath(data), folder);
  EXPECT_EQ(FolderBookmark::recordedPath("not a bookmark"), std::nullopt);
  EXPECT_EQ(FolderBookmark::recordedPath(""), std::nullopt);
}

TEST(FolderBookmark, AccessAlwaysSucceeds) {
  EXPECT_TRUE(FolderBookmark::startAccessing("/nowhere"));
  FolderBookmark::stopAccessing("/nowhere");
}

}  // namespace
}  // namespace wf
