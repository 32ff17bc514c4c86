/*
 * Checks listFolderSorted on a real temporary folder whose names are awkward to decode or order,
 * and on descriptors that cannot be listed. Results are compared position by position, so the
 * order must match as well as the names.
 */
#include "platform/base/folder_listing.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/files.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

TEST(FolderListing, DecodesEveryNameAndSortsThemWhateverTheirNormalisation) {
  test::TempDir dir;
  const std::string decomposed = "e\xCC\x81";   // e + combining acute
  const std::string precomposed = "\xC3\xA9";  // é
  // c_str() gives all the elements one type, const char*, so the list's type can be deduced.
  for (const std::string name : {"b", "a", ".hidden", "\xFF", decomposed.c_str(), precomposed.c_str()}) {
    dir.write(name, "x");
  }
  dir.mkdir("sub");
  ASSERT_EQ(::symlink("a", (dir / "link").c_str()), 0);

  UniqueFd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(folder);
  using T = FolderEntry::Type;
  struct Expected {
    std::string raw;
    std::string name;
    T type;
  };
  // The order follows the bytes of the sort keys: '.' is 2E, the letters start at 61, é is C3 A9
  // and U+FFFD is EF BF BD. Both spellings of é share a key, so raw decides, 65 before C3.
  const std::vector<Expected> expected = {
      {".hidden", ".hidden", T::regular},
      {"a", "a", T::regular},
      {"b", "b", T::regular},
      {"link", "link", T::symbolicLink},
      {"sub", "sub", T::directory},
      {decomposed, decomposed, T::regular},  // alike once normalised: by their bytes
      {precomposed, precomposed, T::regular},
      {"\xFF", "\xEF\xBF\xBD", T::regular},  // U+FFFD
  };
  // Twice: the first listing must leave the folder's descriptor as it was.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto entries = listFolderSorted(folder.get());
    ASSERT_TRUE(entries);
    // Asserted before the loop, which indexes entries up to the expected size.
    ASSERT_EQ(entries->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ((*entries)[i].raw, expected[i].raw);
      EXPECT_EQ((*entries)[i].name, expected[i].name);
      // Some file systems report no types; then every entry says so.
      if ((*entries)[i].type != T::notReported) {
        EXPECT_EQ((*entries)[i].type, expected[i].type);
      }
    }
  }
}

TEST(FolderListing, FailsWithTheSystemErrorForWhatIsNotAnOpenFolder) {
  test::TempDir dir;
  UniqueFd file(::open(dir.write("file", "x").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(file);
  // A regular file's descriptor can be duplicated, so this failure comes from fdopendir; -1
  // already fails in fcntl.
  EXPECT_EQ(listFolderSorted(file.get()).error(), SystemError{ENOTDIR});
  EXPECT_EQ(listFolderSorted(-1).error(), SystemError{EBADF});
}

}  // namespace
}  // namespace wf
