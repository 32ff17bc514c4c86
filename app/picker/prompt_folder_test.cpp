#include "app/picker/prompt_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/work_meter.h"
#include "platform/fake/fake_file_coordination.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using Reason = SkippedPrompt::Reason;
using Outcome = PromptFolder::ReadOutcome;

const Locale locale("en_US");

std::string skill(std::string_view name, std::string_view body = "Body") {
  return "---\nname: " + std::string(name) + "\n---\n" + std::string(body) + "\n";
}

PromptScan scanOf(const std::string& path, PromptFolder::Cache& cache,
                  FileCoordination& coordination = FileCoordination::passThrough()) {
  auto folder = PromptFolder::open(path, coordination, locale);
  EXPECT_TRUE(folder) << path << ": " << (folder ? "" : folder.error().description());
  if (!folder) return {};
  auto scan = folder->scan(cache);
  EXPECT_TRUE(scan) << (scan ? "" : scan.error().description());
  return scan ? *scan : PromptScan{};
}

PromptScan scanOf(const std::string& path, FileCoordination& coordination = FileCoordination::passThrough()) {
  PromptFolder::Cache cache;
  return scanOf(path, cache, coordination);
}

std::vector<std::string> ids(const PromptScan& scan) {
  std::vector<std::string> out;
  for (const auto& prompt : scan.prompts) out.push_back(prompt.id);
  return out;
}

// "path: message" for each skipped entry.
std::vector<std::string> skips(const PromptScan& scan) {
  std::vector<std::string> out;
  for (const auto& entry : scan.skipped) out.push_back(entry.path + ": " + entry.reason.message());
  return out;
}

std::vector<std::string> keys(const PromptFolder::Cache& cache) {
  std::vector<std::string> out;
  for (const auto& [key, entry] : cache) out.push_back(key);
  std::sort(out.begin(), out.end());
  return out;
}

void symlinkAt(const std::string& target, const std::string& path) {
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

void setModificationTime(const std::string& path, long seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

void appendTo(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << bytes;
}

// ---- A real plugin folder -----------------------------------------------------

TEST(PromptFolder, ScansTheSuperpowersPlugin) {
  const std::string root = std::string(WF_FIXTURES_DIR) + "/skills/superpowers";
  PromptFolder::Cache cache;
  const auto scan = scanOf(root, cache);

  std::vector<std::string> titles;
  for (const auto& prompt : scan.prompts) {
    titles.push_back(prompt.displayTitle());
    EXPECT_EQ(prompt.source, "superpowers") << prompt.id;
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Brainstorming", "Dispatching parallel agents", "Systematic debugging",
                                              "Test driven development", "Using git worktrees"}));
  EXPECT_EQ(ids(scan), (std::vector<std::string>{
                           "skills/brainstorming/SKILL.md", "skills/dispatching-parallel-agents/SKILL.md",
                           "skills/systematic-debugging/SKILL.md", "skills/test-driven-development/SKILL.md",
                           "skills/using-git-worktrees/SKILL.md"}));
  const auto& brainstorming = scan.prompts[0];
  EXPECT_EQ(brainstorming.name, "brainstorming");
  EXPECT_EQ(brainstorming.description,
            "You MUST use this before any creative work - creating features, building components, adding "
            "functionality, or modifying behavior. Explores user intent, requirements and design before "
            "implementation.");
  EXPECT_TRUE(brainstorming.body.starts_with("# Brainstorming Ideas Into Designs\n\n")) << brainstorming.body;
  EXPECT_EQ(scan.prompts[1].description,
            "Use when facing 2+ independent tasks that can be worked on without shared state or sequential "
            "dependencies");

  // The plugin's top-level Markdown files are not prompts; the link to one is
  // still reported.
  EXPECT_EQ(skips(scan), (std::vector<std::string>{"LINKED.md: Symbolic link"}));
  EXPECT_EQ(keys(cache), ids(scan));

  auto folder = PromptFolder::open(root, FileCoordination::passThrough(), locale);
  ASSERT_TRUE(folder);
  const auto read = folder->readFile("skills/brainstorming/SKILL.md");
  EXPECT_EQ(read.kind, Outcome::Kind::bytes);
  EXPECT_EQ(read.bytes, test::readFile(root + "/skills/brainstorming/SKILL.md"));
  EXPECT_EQ(folder->readFile("LINKED.md"), Outcome::unsafe());
}

// ---- Layout ---------------------------------------------------------------------

TEST(PromptFolder, ARootHoldingSkillIsOnePrompt) {
  test::TempDir dir;
  const auto root = dir.mkdir("Writing");
  dir.write("Writing/SKILL.md", "No front matter here.\n");
  dir.write("Writing/sub/SKILL.md", skill("sub"));
  dir.write("Writing/notes.md", skill("notes"));

  PromptFolder::Cache cache;
  const auto scan = scanOf(root, cache);
  EXPECT_EQ(scan.prompts, (std::vector<Prompt>{{"SKILL.md", "Writing", "", "No front matter here.", "Writing"}}));
  EXPECT_TRUE(scan.skipped.empty());
  EXPECT_EQ(keys(cache), (std::vector<std::string>{"SKILL.md"}));
}

TEST(PromptFolder, SkillsAreFoundDownToThreeLevels) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/a/b/c/SKILL.md", skill("three"));
  dir.write("Root/a/b/c/d/SKILL.md", skill("four"));
  dir.write("Root/x/y/z/w/SKILL.md", skill("deeper"));
  dir.write("Root/one/SKILL.md", "Body without a name");
  // A folder holding a SKILL.md is not walked further.
  dir.write("Root/one/inner/SKILL.md", skill("inner"));

  const auto scan = scanOf(root);
  EXPECT_EQ(ids(scan), (std::vector<std::string>{"one/SKILL.md", "a/b/c/SKILL.md"}));
  EXPECT_EQ(scan.prompts[0].name, "one");
  EXPECT_TRUE(scan.skipped.empty());
}

TEST(PromptFolder, TopLevelMarkdownFilesArePromptsOnlyAtTheTop) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/notes.md", "Note body");
  dir.write("Root/README.MD", "Read me");
  dir.write("Root/plain.txt", "not markdown");
  dir.write("Root/sub/notes.md", "one level down");

  const auto scan = scanOf(root);
  EXPECT_EQ(scan.prompts, (std::vector<Prompt>{{"notes.md", "notes", "", "Note body", "Root"},
                                               {"README.MD", "README", "", "Read me", "Root"}}));
  EXPECT_TRUE(scan.skipped.empty());
}

TEST(PromptFolder, APluginRootLabelsItsPromptsAndHasNoTopLevelPrompts) {
  test::TempDir dir;
  const auto root = dir.mkdir("Kit");
  dir.write("Kit/.claude-plugin/plugin.json", R"({"name": "  Writing Kit\n", "version": "1"})");
  dir.write("Kit/notes.md", "not a prompt here");
  dir.write("Kit/skills/polish/SKILL.md", skill("polish"));

  const auto scan = scanOf(root);
  ASSERT_EQ(ids(scan), (std::vector<std::string>{"skills/polish/SKILL.md"}));
  EXPECT_EQ(scan.prompts[0].source, "Writing Kit");
}

TEST(PromptFolder, AnUnusablePluginNameFallsBackToTheFolderName) {
  struct Case {
    const char* name;
    std::string json;
  };
  const Case cases[] = {
      {"NoName", R"({"version": "1"})"},
      {"NameNotAString", R"({"name": 7})"},
      {"BlankName", R"({"name": " \n "})"},
      {"NotAnObject", R"(["name"])"},
      {"NotJson", "name: Kit"},
      {"NotUtf8", "{\"name\": \"\xFF\"}"},
      {"TooLarge", R"({"name": "Kit", "pad": ")" + std::string(70000, 'x') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto root = dir.mkdir("Kit");
    dir.write("Kit/.claude-plugin/plugin.json", c.json);
    dir.write("Kit/notes.md", "not a prompt here");
    dir.write("Kit/polish/SKILL.md", skill("polish"));
    const auto scan = scanOf(root);
    ASSERT_EQ(ids(scan), (std::vector<std::string>{"polish/SKILL.md"}));
    EXPECT_EQ(scan.prompts[0].source, "Kit");
  }
}

TEST(PromptFolder, APluginFolderWithoutPluginJsonIsNoPlugin) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.mkdir("Root/.claude-plugin");
  dir.write("Root/notes.md", "a prompt");
  EXPECT_EQ(ids(scanOf(root)), (std::vector<std::string>{"notes.md"}));
}

TEST(PromptFolder, ASubfolderPluginLabelsOnlyWhatIsBelowIt) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/vendor/.claude-plugin/plugin.json", R"({"name": "Vendor Kit"})");
  dir.write("Root/vendor/skills/a/SKILL.md", skill("a"));
  dir.write("Root/mine/b/SKILL.md", skill("b"));
  dir.write("Root/c/SKILL.md", skill("c"));

  std::vector<std::string> labels;
  for (const auto& prompt : scanOf(root).prompts) labels.push_back(prompt.name + ":" + prompt.source);
  EXPECT_EQ(labels, (std::vector<std::string>{"a:Vendor Kit", "b:Root", "c:Root"}));
}

TEST(PromptFolder, HiddenEntriesAndNodeModulesAreNotReported) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/.hidden/SKILL.md", skill("hidden"));
  dir.write("Root/.secret.md", "hidden file");
  dir.write("Root/node_modules/pkg/SKILL.md", skill("dependency"));
  dir.write("Root/tools/node_modules/x/SKILL.md", skill("nested dependency"));
  dir.write("Root/tools/.git/SKILL.md", skill("git"));
  dir.write("Root/tools/real/SKILL.md", skill("real"));
  symlinkAt("tools", root + "/.link");

  const auto scan = scanOf(root);
  EXPECT_EQ(ids(scan), (std::vector<std::string>{"tools/real/SKILL.md"}));
  EXPECT_TRUE(scan.skipped.empty()) << skips(scan).front();
}

TEST(PromptFolder, SymbolicLinksAreReportedNeverFollowed) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  const auto outside = dir.write("outside/SKILL.md", skill("outside"));
  dir.mkdir("Root/linked");
  symlinkAt(outside, root + "/linked/SKILL.md");
  symlinkAt(dir / "outside", root + "/folder-link");
  symlinkAt(outside, root + "/file-link.md");
  symlinkAt(root + "/nowhere", root + "/dangling.md");
  // A loop: each link points at the other.
  symlinkAt(root + "/loop-b", root + "/loop-a");
  symlinkAt(root + "/loop-a", root + "/loop-b");
  dir.mkdir("Root/deep/er");
  symlinkAt(root, root + "/deep/er/up");

  const auto scan = scanOf(root);
  EXPECT_TRUE(scan.prompts.empty());
  EXPECT_EQ(skips(scan), (std::vector<std::string>{
                             "dangling.md: Symbolic link", "deep/er/up: Symbolic link", "file-link.md: Symbolic link",
                             "folder-link: Symbolic link", "linked/SKILL.md: Symbolic link", "loop-a: Symbolic link",
                             "loop-b: Symbolic link"}));
}

// Names another system wrote with their accents decomposed sort by their
// composed form, each brought to NFC once however many comparisons the
// sort makes.
TEST(PromptFolder, SkippedFilesWithDecomposedNamesSortByTheirComposedForm) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  std::size_t decomposedBytes = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "E\u0300te " + std::to_string(i) + ".md";
    decomposedBytes += name.size();
    symlinkAt(root + "/nowhere", root + "/" + name);
  }
  symlinkAt(root + "/nowhere", root + "/F.md");

  WorkMeter meter;
  const auto scan = scanOf(root);
  EXPECT_LE(meter.steps(), 2 * decomposedBytes);
  ASSERT_EQ(scan.skipped.size(), 201u);
  EXPECT_EQ(scan.skipped.front().path, "F.md");
  EXPECT_EQ(scan.skipped[1].path, "E\u0300te 0.md");
  EXPECT_EQ(scan.skipped.back().path, "E\u0300te 99.md");
}

TEST(PromptFolder, SpecialFilesAreIgnoredWithoutBlocking) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.mkdir("Root/pipe");
  ASSERT_EQ(::mkfifo((root + "/pipe/SKILL.md").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((root + "/fifo.md").c_str(), 0644), 0);
  dir.write("Root/pipe/other/SKILL.md", skill("behind the pipe"));

  const auto scan = scanOf(root);
  EXPECT_TRUE(scan.prompts.empty());
  EXPECT_TRUE(scan.skipped.empty());

  auto folder = PromptFolder::open(root);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->readFile("pipe/SKILL.md"), Outcome::unsafe());
}

TEST(PromptFolder, HardLinkedFilesAreScannedButNotReadSingly) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  const auto original = dir.write("Root/a/SKILL.md", skill("a"));
  dir.mkdir("Root/b");
  ASSERT_EQ(::link(original.c_str(), (root + "/b/SKILL.md").c_str()), 0);

  EXPECT_EQ(ids(scanOf(root)), (std::vector<std::string>{"a/SKILL.md", "b/SKILL.md"}));
  auto folder = PromptFolder::open(root);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->readFile("a/SKILL.md"), Outcome::unsafe());
}

TEST(PromptFolder, NamesThatAreNotUtf8AreReadByTheirBytes) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/caf\xE9/SKILL.md", "Body");
  dir.write("Root/\xFF.md", "Top");

  PromptFolder::Cache cache;
  const auto scan = scanOf(root, cache);
  EXPECT_EQ(scan.prompts, (std::vector<Prompt>{{"caf\uFFFD/SKILL.md", "caf\uFFFD", "", "Body", "Root"},
                                               {"\uFFFD.md", "\uFFFD", "", "Top", "Root"}}));
  EXPECT_TRUE(scan.skipped.empty());
}

// ---- Cloud placeholders and coordination ---------------------------------------

TEST(PromptFolder, HiddenPlaceholdersStandForFilesInTheCloud) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/.notes.md.icloud", "");
  dir.write("Root/.IDEAS.MD.icloud", "");
  dir.write("Root/.photo.jpg.icloud", "");
  dir.write("Root/.md.icloud", "");
  dir.write("Root/sub/.deep.md.icloud", "");
  dir.write("Root/cloud/.SKILL.md.icloud", "");
  dir.write("Root/cloud/other.md", "ignored");

  EXPECT_EQ(skips(scanOf(root)), (std::vector<std::string>{"IDEAS.MD: Not downloaded", "cloud/SKILL.md: Not downloaded",
                                                           "notes.md: Not downloaded"}));

  // In a plugin root, top-level files are no prompts, placeholders included.
  dir.write("Root/.claude-plugin/plugin.json", R"({"name": "Kit"})");
  EXPECT_EQ(skips(scanOf(root)), (std::vector<std::string>{"cloud/SKILL.md: Not downloaded"}));
}

TEST(PromptFolder, PlaceholdersOnTheDiskAreReportedNotDownloaded) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  const auto cached = dir.write("Root/cached/SKILL.md", skill("cached"));
  const auto file = dir.write("Root/file/SKILL.md", skill("file"));
  const auto folder = dir.write("Root/folder/inner/SKILL.md", skill("inner"));
  const auto top = dir.write("Root/top.md", "top");
  dir.write("Root/kit/.claude-plugin/plugin.json", R"({"name": "Kit"})");
  dir.write("Root/kit/a/SKILL.md", skill("a"));

  FakeFileCoordination coordination;
  PromptFolder::Cache cache;
  scanOf(root, cache, coordination);
  ASSERT_EQ(cache.size(), 5u);

  ASSERT_TRUE(coordination.markDataless(cached));
  ASSERT_TRUE(coordination.markDataless(file));
  ASSERT_TRUE(coordination.markDataless(root + "/folder"));
  ASSERT_TRUE(coordination.markDataless(top));
  ASSERT_TRUE(coordination.markDataless(root + "/kit/.claude-plugin"));
  coordination.clearCoordinatedPaths();
  const auto scan = scanOf(root, cache, coordination);

  EXPECT_EQ(skips(scan), (std::vector<std::string>{"cached/SKILL.md: Not downloaded", "file/SKILL.md: Not downloaded",
                                                   "folder: Not downloaded", "top.md: Not downloaded"}));
  // The plugin's label could not be read: the folder's name stands in.
  ASSERT_EQ(ids(scan), (std::vector<std::string>{"kit/a/SKILL.md"}));
  EXPECT_EQ(scan.prompts[0].source, "kit");
  // Placeholders leave the cache and nothing was downloaded.
  EXPECT_EQ(keys(cache), (std::vector<std::string>{"kit/a/SKILL.md"}));
  EXPECT_EQ(coordination.materializations(), 0u);
  EXPECT_TRUE(coordination.coordinatedPaths().empty());
}

TEST(PromptFolder, ARootInTheCloudFailsAsNotDownloadedAndKeepsTheCache) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/a/SKILL.md", skill("a"));
  FakeFileCoordination coordination;
  PromptFolder::Cache cache;
  scanOf(root, cache, coordination);
  const auto before = cache;

  ASSERT_TRUE(coordination.markDataless(root));
  auto folder = PromptFolder::open(root, coordination, locale);
  ASSERT_TRUE(folder);
  auto scan = folder->scan(cache);
  ASSERT_FALSE(scan);
  EXPECT_EQ(scan.error(), PromptFolderError::notDownloaded());
  EXPECT_EQ(cache, before);
  EXPECT_EQ(coordination.materializations(), 0u);
}

TEST(PromptFolder, DownloadsAreOffOnlyWhileScanningOrReading) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/a/SKILL.md", skill("a"));
  FakeFileCoordination coordination;
  std::vector<bool> duringAccess;
  coordination.setBeforeAccess([&](const std::string&) { duringAccess.push_back(coordination.materializesDataless()); });

  scanOf(root, coordination);
  auto folder = PromptFolder::open(root, coordination, locale);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->readFile("a/SKILL.md").kind, Outcome::Kind::bytes);
  EXPECT_EQ(duringAccess, (std::vector<bool>{false, false}));
  EXPECT_TRUE(coordination.materializesDataless());
  EXPECT_EQ(coordination.coordinatedPaths(), (std::vector<std::string>{root + "/a/SKILL.md", root + "/a/SKILL.md"}));
}

TEST(PromptFolder, ReadFailuresAreSkippedWithTheirTextAndTriedAgain) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  const auto path = dir.write("Root/a/SKILL.md", skill("a"));
  FakeFileCoordination coordination;
  PromptFolder::Cache cache;

  coordination.setCoordinationFailure("The file is being changed by another program.");
  auto scan = scanOf(root, cache, coordination);
  EXPECT_EQ(skips(scan),
            (std::vector<std::string>{"a/SKILL.md: Can't be read: The file is being changed by another program."}));
  EXPECT_TRUE(cache.empty());

  // Swapped for a pipe between looking and opening: opened without blocking,
  // refused as not regular.
  coordination.setCoordinationFailure(std::nullopt);
  coordination.setBeforeAccess([&](const std::string&) {
    std::remove(path.c_str());
    ::mkfifo(path.c_str(), 0644);
  });
  scan = scanOf(root, cache, coordination);
  EXPECT_EQ(skips(scan), (std::vector<std::string>{"a/SKILL.md: Can't be read: Input/output error"}));
  EXPECT_TRUE(cache.empty());

  // Swapped for a link: the open refuses to follow it.
  std::remove(path.c_str());
  dir.write("Root/a/SKILL.md", skill("a"));
  coordination.setBeforeAccess([&](const std::string&) {
    std::remove(path.c_str());
    ::symlink("/etc/hostname", path.c_str());
  });
  scan = scanOf(root, cache, coordination);
  EXPECT_EQ(skips(scan), (std::vector<std::string>{"a/SKILL.md: Can't be read: Too many levels of symbolic links"}));
  EXPECT_TRUE(cache.empty());
}

// ---- Limits and the cache ----------------------------------------------------------

TEST(PromptFolder, FilesAboveTheLimitAreSkippedUnread) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/fits/SKILL.md", std::string(PromptFolder::promptFileLimit, 'a'));
  dir.write("Root/over/SKILL.md", std::string(PromptFolder::promptFileLimit + 1, 'a'));
  FakeFileCoordination coordination;
  PromptFolder::Cache cache;

  const auto scan = scanOf(root, cache, coordination);
  ASSERT_EQ(ids(scan), (std::vector<std::string>{"fits/SKILL.md"}));
  EXPECT_EQ(scan.prompts[0].body.size(), PromptFolder::promptFileLimit);
  EXPECT_EQ(skips(scan), (std::vector<std::string>{"over/SKILL.md: Larger than 256 KB"}));
  EXPECT_EQ(coordination.coordinatedPaths(), (std::vector<std::string>{root + "/fits/SKILL.md"}));
  EXPECT_EQ(keys(cache), (std::vector<std::string>{"fits/SKILL.md", "over/SKILL.md"}));

  auto folder = PromptFolder::open(root);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->readFile("over/SKILL.md"), Outcome::tooLarge());
  EXPECT_EQ(folder->readFile("fits/SKILL.md").bytes.size(), PromptFolder::promptFileLimit);
}

TEST(PromptFolder, AFileThatGrowsPastTheLimitWhileReadIsTooLarge) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  const auto path = dir.write("Root/a/SKILL.md", std::string(PromptFolder::promptFileLimit, 'a'));
  FakeFileCoordination coordination;
  coordination.setBeforeAccess([&](const std::string&) { appendTo(path, "more"); });
  PromptFolder::Cache cache;

  const auto scan = scanOf(root, cache, coordination);
  EXPECT_EQ(skips(scan), (std::vector<std::string>{"a/SKILL.md: Larger than 256 KB"}));
  // Cached with the size the read saw, so it is looked at again only when it changes.
  ASSERT_TRUE(cache.contains("a/SKILL.md"));
  EXPECT_EQ(cache.at("a/SKILL.md").stamp.size, static_cast<std::int64_t>(PromptFolder::promptFileLimit + 4));
  coordination.setBeforeAccess(nullptr);
  coordination.clearCoordinatedPaths();
  EXPECT_EQ(skips(scanOf(root, cache, coordination)), (std::vector<std::string>{"a/SKILL.md: Larger than 256 KB"}));
  EXPECT_EQ(coordination.coordinatedReadCount(), 0u);
}

TEST(PromptFolder, AnUnchangedRescanOpensNoFile) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/a/SKILL.md", skill("a"));
  dir.write("Root/b/SKILL.md", skill("b"));
  dir.write("Root/notes.md", "notes");
  dir.write("Root/bad/SKILL.md", "\xC3\x28 not UTF-8");
  dir.write("Root/big/SKILL.md", std::string(PromptFolder::promptFileLimit + 1, 'x'));
  FakeFileCoordination coordination;
  PromptFolder::Cache cache;

  const auto first = scanOf(root, cache, coordination);
  EXPECT_EQ(coordination.coordinatedReadCount(), 4u);
  EXPECT_EQ(skips(first), (std::vector<std::string>{"bad/SKILL.md: Not UTF-8 text", "big/SKILL.md: Larger than 256 KB"}));

  coordination.clearCoordinatedPaths();
  const auto second = scanOf(root, cache, coordination);
  EXPECT_EQ(second, first);
  EXPECT_EQ(coordination.coordinatedReadCount(), 0u);
  EXPECT_EQ(keys(cache), (std::vector<std::string>{"a/SKILL.md", "b/SKILL.md",
                                                   "bad/SKILL.md", "big/SKILL.md", "notes.md"}));
}

TEST(PromptFolder, PluginLabelsAreReadAgainOnEveryScan) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  const auto plugin = dir.write("Root/kit/.claude-plugin/plugin.json", R"({"name": "Kit"})");
  dir.write("Root/kit/c/SKILL.md", skill("c"));
  FakeFileCoordination coordination;
  PromptFolder::Cache cache;
  EXPECT_EQ(scanOf(root, cache, coordination).prompts[0].source, "Kit");

  dir.write("Root/kit/.claude-plugin/plugin.json", R"({"name": "Renamed Kit"})");
  coordination.clearCoordinatedPaths();
  EXPECT_EQ(scanOf(root, cache, coordination).prompts[0].source, "Renamed Kit");
  EXPECT_EQ(coordination.coordinatedPaths(), (std::vector<std::string>{plugin}));
}

TEST(PromptFolder, AChangedStampReadsTheFileAgain) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  const auto path = dir.write("Root/a/SKILL.md", skill("first"));
  setModificationTime(path, 1700000000, 5);
  FakeFileCoordination coordination;
  PromptFolder::Cache cache;
  EXPECT_EQ(scanOf(root, cache, coordination).prompts[0].name, "first");

  // Same size, one nanosecond later.
  dir.write("Root/a/SKILL.md", skill("other"));
  setModificationTime(path, 1700000000, 6);
  coordination.clearCoordinatedPaths();
  EXPECT_EQ(scanOf(root, cache, coordination).prompts[0].name, "other");
  EXPECT_EQ(coordination.coordinatedReadCount(), 1u);

  // Replaced by another file of the same size and time: a new inode.
  const auto replacement = dir.write("replacement", skill("third"));
  setModificationTime(replacement, 1700000000, 6);
  ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);
  coordination.clearCoordinatedPaths();
  EXPECT_EQ(scanOf(root, cache, coordination).prompts[0].name, "third");
  EXPECT_EQ(coordination.coordinatedReadCount(), 1u);
}

TEST(PromptFolder, InvalidUtf8IsReportedOnceUntilItChanges) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  const auto path = dir.write("Root/a/SKILL.md", "\xFF\xFE");
  FakeFileCoordination coordination;
  PromptFolder::Cache cache;
  EXPECT_EQ(skips(scanOf(root, cache, coordination)), (std::vector<std::string>{"a/SKILL.md: Not UTF-8 text"}));
  EXPECT_EQ(skips(scanOf(root, cache, coordination)), (std::vector<std::string>{"a/SKILL.md: Not UTF-8 text"}));
  EXPECT_EQ(coordination.coordinatedReadCount(), 1u);

  dir.write("Root/a/SKILL.md", "fixed");
  const auto scan = scanOf(root, cache, coordination);
  EXPECT_EQ(ids(scan), (std::vector<std::string>{"a/SKILL.md"}));
  EXPECT_TRUE(scan.skipped.empty());
  EXPECT_EQ(cache.at("a/SKILL.md").content, PromptFolder::Content::text("fixed"));
}

TEST(PromptFolder, FilesThatLeaveLeaveTheCache) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/a/SKILL.md", skill("a"));
  const auto b = dir.write("Root/b/SKILL.md", skill("b"));
  PromptFolder::Cache cache;
  scanOf(root, cache);
  std::remove(b.c_str());
  scanOf(root, cache);
  EXPECT_EQ(keys(cache), (std::vector<std::string>{"a/SKILL.md"}));
}

// ---- Opening and single reads ------------------------------------------------------

TEST(PromptFolder, TheChosenFolderMayBeALinkButMustOpen) {
  test::TempDir dir;
  dir.write("Real/a/SKILL.md", skill("a"));
  symlinkAt(dir / "Real", dir / "Alias");
  const auto scan = scanOf(dir / "Alias");
  ASSERT_EQ(ids(scan), (std::vector<std::string>{"a/SKILL.md"}));
  EXPECT_EQ(scan.prompts[0].source, "Alias");

  const std::pair<std::string, int> failures[] = {
      {dir / "Missing", ENOENT},
      {dir / "Real/a/SKILL.md", ENOTDIR},
      {std::string("/tmp\0x", 6), EINVAL},
  };
  for (const auto& [path, code] : failures) {
    auto folder = PromptFolder::open(path);
    ASSERT_FALSE(folder) << path;
    EXPECT_EQ(folder.error(), PromptFolderError::system(code)) << path;
  }
}

TEST(PromptFolder, ReadFileRefusesPathsThatLeaveOrBendTheWalk) {
  test::TempDir dir;
  const auto root = dir.mkdir("Root");
  dir.write("Root/a/b", "bytes");
  dir.write("Root/x", "top");
  dir.write("outside/secret/SKILL.md", "secret");
  symlinkAt(dir / "outside/secret", root + "/linked");
  symlinkAt("x", root + "/alias");
  auto folder = PromptFolder::open(root);
  ASSERT_TRUE(folder);

  const std::pair<std::string, Outcome> cases[] = {
      {"a/b", Outcome::ofBytes("bytes")},
      {"x", Outcome::ofBytes("top")},
      {"", Outcome::unreadable()},
      {"/x", Outcome::unreadable()},
      {"a//b", Outcome::unreadable()},
      {"a/./b", Outcome::unreadable()},
      {"../x", Outcome::unreadable()},
      {"a/../x", Outcome::unreadable()},
      {"a/", Outcome::unreadable()},
      {std::string("a\0/b", 4), Outcome::unreadable()},
      {"missing", Outcome::unreadable()},
      {"x/y", Outcome::unreadable()},
      {"linked/SKILL.md", Outcome::unreadable()},
      {"alias", Outcome::unsafe()},
      {"a", Outcome::unsafe()},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(folder->readFile(path), expected) << path;
  }
}

}  // namespace
}  // namespace wf
