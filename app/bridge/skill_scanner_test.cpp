/*
 * Runs SkillScanner over real temporary folders, checking what it lists, in which order and with
 * which titles, and what a read of a name returns. Each test keeps one scanner over its calls, so
 * later scans meet the caches that earlier ones filled; some tests change files, links or the
 * folder list in between and expect the next call to show it. The folder lists come from lambdas
 * that are run anew on each scan.
 */
#include "app/bridge/skill_scanner.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/work_meter.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::TempDir;

// The name is written without quotes, so spaces around it reach the parser.
std::string skill(const std::string& name, const std::string& body = "Do it.") {
  return "---\nname: " + name + "\ndescription: d\n---\n" + body + "\n";
}

std::vector<std::string> names(const std::vector<MCPItem>& items) {
  std::vector<std::string> out;
  for (const MCPItem& item : items) out.push_back(item.name);
  return out;
}

TEST(SkillScannerTest, SkillsAreListedByTheirFolderNameWithTheirFrontMatterNames) {
  TempDir home;
  std::string writing = home.mkdir("Writing");
  home.write("Writing/SKILL.md", skill("  Writing helper  "));
  std::string library = home.mkdir("library");
  home.write("library/summarise/SKILL.md", skill("Summarise"));
  home.write("library/polish/SKILL.md", skill(""));
  home.write("library/ideas.md", skill("A plain prompt"));
  home.write("library/deep/er/down/SKILL.md", skill("Deep"));

  SkillScanner scanner([&] { return std::vector<std::string>{writing, library}; });
  // The folder list ranks first, so "Writing.md" leads; inside library the paths decide. Spaces
  // around a front matter name are trimmed, and polish, whose name is empty, takes its folder's
  // name. The nested file is named by its nearest folder, "down". The plain prompt is missing
  // since only SKILL.md files count.
  EXPECT_EQ(scanner.items(), (std::vector<MCPItem>{{"Writing.md", "Writing helper"},
                                                   {"down.md", "Deep"},
                                                   {"polish.md", "polish"},
                                                   {"summarise.md", "Summarise"}}));
  EXPECT_EQ(scanner.read("summarise.md").value(), MCPFileRead::content(skill("Summarise")));
  EXPECT_EQ(scanner.read("Writing.md").value(), MCPFileRead::content(skill("  Writing helper  ")));
  EXPECT_EQ(scanner.read("ideas.md").value(), std::nullopt);
}

// Folders another system named with their accents decomposed: their paths
// are put in order with each brought to NFC once, however many comparisons
// the sort makes.
TEST(SkillScannerTest, FoldersWithDecomposedNamesAreOrderedNormalisingEachPathOnce) {
  TempDir home;
  std::string library = home.mkdir("library");
  std::size_t decomposedBytes = 0;
  for (int i = 0; i < 100; ++i) {
    const std::string folder = "E\u0300te " + std::to_string(i);
    // Each relative path has 16 bytes, or 17 with a two-digit number: 10 * 16 + 90 * 17 = 1690 in
    // all.
    decomposedBytes += (folder + "/SKILL.md").size();
    home.write("library/" + folder + "/SKILL.md", skill("Skill " + std::to_string(i)));
  }
  SkillScanner scanner([&] { return std::vector<std::string>{library}; });
  WorkMeter meter;
  const std::vector<MCPItem> items = scanner.items();
  // That allows 3380 steps for 1690 bytes. Comparisons that each normalised two paths of 17 bytes
  // would use it up after about 100 of them.
  EXPECT_LE(meter.steps(), 2 * decomposedBytes);
  ASSERT_EQ(items.size(), 100u);
}

TEST(SkillScannerTest, TheFirstSkillOfANameWinsAcrossAndWithinFolders) {
  TempDir home;
  std::string first = home.mkdir("first");
  std::string second = home.mkdir("second");
  home.write("first/summarise/SKILL.md", skill("First"));
  home.write("second/summarise/SKILL.md", skill("Second"));
  // Written before a/x, so the expected "Below a" comes from the path order, not from the order of
  // creation.
  home.write("second/b/x/SKILL.md", skill("Below b"));
  home.write("second/a/x/SKILL.md", skill("Below a"));

  SkillScanner scanner([&] { return std::vector<std::string>{first, second}; });
  EXPECT_EQ(scanner.items(), (std::vector<MCPItem>{{"summarise.md", "First"}, {"x.md", "Below a"}}));
  EXPECT_EQ(scanner.read("summarise.md").value(), MCPFileRead::content(skill("First")));
  EXPECT_EQ(scanner.read("x.md").value(), MCPFileRead::content(skill("Below a")));
}

TEST(SkillScannerTest, FilesThatCannotBeUsedAreListedWithoutTitleAndRefusedOnRead) {
  TempDir home;
  std::string folder = home.mkdir("prompts");
  // The body alone has 262,144 bytes, and the front matter adds to it; the file is too large both
  // for a title and for a read.
  home.write("prompts/big/SKILL.md", skill("Big", std::string(262144, 'x')));
  home.write("prompts/latin1/SKILL.md", "---\nname: caf\xE9\n---\n");
  home.write("prompts/linked/SKILL.md", skill("Linked"));
  // The second name lies outside the prompt folder: the link count of the file is enough to hide
  // its title and refuse the read.
  ASSERT_EQ(::link((folder + "/linked/SKILL.md").c_str(), (home.path() + "/other-name.md").c_str()), 0);

  SkillScanner scanner([&] { return std::vector<std::string>{folder}; });
  std::vector<MCPItem> items = scanner.items();
  EXPECT_EQ(names(items), (std::vector<std::string>{"big.md", "latin1.md", "linked.md"}));
  EXPECT_EQ(items[0].title, std::nullopt);
  EXPECT_EQ(items[1].title, std::nullopt);
  // The listing shows nothing of a file that reading refuses.
  EXPECT_EQ(items[2].title, std::nullopt);

  EXPECT_EQ(scanner.read("big.md").value(), MCPFileRead::unreadable());
  // Not UTF-8 is the service's to refuse: the bytes come back as they are.
  EXPECT_EQ(scanner.read("latin1.md").value(), MCPFileRead::content("---\nname: caf\xE9\n---\n"));
  EXPECT_EQ(scanner.read("linked.md").value(), MCPFileRead::unsafe());
}

// The link count is looked at on every scan, also for a file the cache
// already holds: a second name given later hides the title, and taking it
// away shows the title again.
TEST(SkillScannerTest, AFileThatGainsOrLosesASecondNameIsTitledAccordingly) {
  TempDir home;
  std::string folder = home.mkdir("prompts");
  std::string file = home.write("prompts/task/SKILL.md", skill("Task"));
  const std::string secondName = home.path() + "/second-name.md";

  SkillScanner scanner([&] { return std::vector<std::string>{folder}; });
  EXPECT_EQ(scanner.items(), (std::vector<MCPItem>{{"task.md", "Task"}}));
  // A link adds a name without touching the content, so a title taken from the cached text alone
  // would still show.
  ASSERT_EQ(::link(file.c_str(), secondName.c_str()), 0);
  EXPECT_EQ(scanner.items(), (std::vector<MCPItem>{{"task.md", std::nullopt}}));
  EXPECT_EQ(scanner.read("task.md").value(), MCPFileRead::unsafe());
  ASSERT_EQ(::unlink(secondName.c_str()), 0);
  EXPECT_EQ(scanner.items(), (std::vector<MCPItem>{{"task.md", "Task"}}));
}

TEST(SkillScannerTest, AFolderThatIsGoneIsSkippedAndTheRestStillListed) {
  TempDir home;
  std::string gone = home.mkdir("gone");
  std::string kept = home.mkdir("kept");
  home.write("gone/old/SKILL.md", skill("Old"));
  home.write("kept/new/SKILL.md", skill("New"));

  SkillScanner scanner([&] { return std::vector<std::string>{gone, kept}; });
  // The earlier folder leads even though "new" sorts before "old".
  EXPECT_EQ(names(scanner.items()), (std::vector<std::string>{"old.md", "new.md"}));
  std::filesystem::remove_all(gone);
  // The cache for the lost folder is still kept, but a scan lists only folders it can open.
  EXPECT_EQ(names(scanner.items()), (std::vector<std::string>{"new.md"}));
  EXPECT_EQ(scanner.read("old.md").value(), std::nullopt);
}

TEST(SkillScannerTest, ARescanSeesChangedFilesAndNewFolderLists) {
  TempDir home;
  std::string one = home.mkdir("one");
  std::string two = home.mkdir("two");
  home.write("one/task/SKILL.md", skill("Before"));
  home.write("two/extra/SKILL.md", skill("Extra"));
  std::vector<std::string> folders = {one};

  SkillScanner scanner([&] { return folders; });
  EXPECT_EQ(scanner.items(), (std::vector<MCPItem>{{"task.md", "Before"}}));
  home.write("one/task/SKILL.md", skill("After, and longer"));
  // The lambda returns the vector as it stands when called, so the next scan sees the added folder
  // without a new scanner.
  folders.push_back(two);
  EXPECT_EQ(scanner.items(), (std::vector<MCPItem>{{"task.md", "After, and longer"}, {"extra.md", "Extra"}}));
  EXPECT_EQ(scanner.read("task.md").value(), MCPFileRead::content(skill("After, and longer")));
}

}  // namespace
}  // namespace wf
