#include "app/picker/starter_prompt_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/picker/prompt_folder.h"
#include "tests/support/file_checks.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::modeOf;
using test::namesIn;
using test::ScopedUmask;

TEST(StarterPromptFolder, CreatesThreeExamplePromptsThatScanInTitleOrder) {
  ScopedUmask mask(022);  // the modes asked for, as they come out under the usual mask
  test::TempDir dir;
  const auto root = dir / "Wrenfold Prompts";
  ASSERT_TRUE(createStarterFolder(root));

  EXPECT_EQ(modeOf(root), 0755);
  EXPECT_EQ(namesIn(root),
            (std::vector<std::string>{"polish-my-writing", "summarise-selection", "turn-notes-into-tasks"}));
  const std::size_t sizes[] = {235, 308, 338};
  for (std::size_t i = 0; i < starterPrompts.size(); ++i) {
    const auto& prompt = starterPrompts[i];
    const auto folder = root + "/" + std::string(prompt.folderName);
    SCOPED_TRACE(folder);
    EXPECT_EQ(modeOf(folder), 0755);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"SKILL.md"}));
    EXPECT_EQ(modeOf(folder + "/SKILL.md"), 0644);
    const auto bytes = test::readFile(folder + "/SKILL.md");
    EXPECT_EQ(bytes, prompt.text);
    EXPECT_EQ(bytes.size(), sizes[i]);
  }

  auto folder = PromptFolder::open(root, FileCoordination::passThrough(), Locale("en_US"));
  ASSERT_TRUE(folder);
  PromptFolder::Cache cache;
  auto scan = folder->scan(cache);
  ASSERT_TRUE(scan);
  std::vector<std::string> rows;
  for (const auto& prompt : scan->prompts) rows.push_back(prompt.id + " " + prompt.displayTitle());
  EXPECT_EQ(rows, (std::vector<std::string>{"polish-my-writing/SKILL.md Polish my writing",
                                            "summarise-selection/SKILL.md Summarise selection",
                                            "turn-notes-into-tasks/SKILL.md Turn notes into tasks"}));
  EXPECT_TRUE(scan->skipped.empty());
  EXPECT_EQ(scan->prompts[2].description,
            "Turn the selected notes into a checklist of next actions with owners and due dates.");
  EXPECT_TRUE(scan->prompts[2].body.ends_with("Today is {{date}}.\n\n{{selection}}")) << scan->prompts[2].body;
}

TEST(StarterPromptFolder, NeverWritesIntoWhatExists) {
  test::TempDir dir;
  dir.write("Taken/keep.txt", "mine");
  dir.write("File", "a file");
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "Link").c_str()), 0);

  for (const std::string name : {"Taken", "File", "Link"}) {
    auto created = createStarterFolder(dir / name);
    ASSERT_FALSE(created) << name;
    EXPECT_EQ(created.error(), PromptFolderError::exists(name));
  }
  EXPECT_EQ(namesIn(dir / "Taken"), (std::vector<std::string>{"keep.txt"}));
  EXPECT_EQ(test::readFile(dir / "Taken/keep.txt"), "mine");
  EXPECT_EQ(test::readFile(dir / "File"), "a file");
  EXPECT_EQ(createStarterFolder(dir.path() + "/Taken/").error(), PromptFolderError::exists("Taken"));
}

TEST(StarterPromptFolder, AMissingParentIsASystemError) {
  test::TempDir dir;
  auto created = createStarterFolder(dir / "missing/Prompts");
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error(), PromptFolderError::system(ENOENT));
  EXPECT_EQ(created.error().description(), "No such file or directory");
}

// Fails the n-th SKILL.md's writes after `bytesBeforeFailure` bytes.
class FailingWrites : public FileWriteOps {
 public:
  FailingWrites(int failingFile, std::size_t bytesBeforeFailure)
      : failingFile_(failingFile), bytesBeforeFailure_(bytesBeforeFailure) {}

  int openat(int dirfd, const char* path, int flags, mode_t mode) override {
    int fd = FileWriteOps::openat(dirfd, path, flags, mode);
    if (fd >= 0) ++open_;
    if (fd >= 0 && std::strcmp(path, "SKILL.md") == 0 && ++files_ == failingFile_) failingFd_ = fd;
    return fd;
  }
  ssize_t write(int fd, const void* data, size_t size) override {
    if (fd != failingFd_) return FileWriteOps::write(fd, data, size);
    if (written_ >= bytesBeforeFailure_) {
      errno = ENOSPC;
      return -1;
    }
    auto n = FileWriteOps::write(fd, data, std::min(size, bytesBeforeFailure_ - written_));
    if (n > 0) written_ += static_cast<std::size_t>(n);
    return n;
  }
  int close(int fd) override {
    --open_;
    return FileWriteOps::close(fd);
  }
  int stillOpen() const { return open_; }

 private:
  int failingFile_;
  std::size_t bytesBeforeFailure_;
  int files_ = 0;
  int failingFd_ = -1;
  std::size_t written_ = 0;
  int open_ = 0;
};

TEST(StarterPromptFolder, AFailureHalfWayLeavesWhatWasMade) {
  test::TempDir dir;
  const auto root = dir / "Prompts";
  FailingWrites ops(2, 10);
  auto created = createStarterFolder(root, ops);
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error(), PromptFolderError::system(ENOSPC));
  EXPECT_EQ(ops.stillOpen(), 0);

  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"polish-my-writing", "summarise-selection"}));
  EXPECT_EQ(test::readFile(root + "/summarise-selection/SKILL.md"), starterPrompts[0].text);
  EXPECT_EQ(test::readFile(root + "/polish-my-writing/SKILL.md"), starterPrompts[1].text.substr(0, 10));
}

}  // namespace
}  // namespace wf
