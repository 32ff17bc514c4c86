#include "app/picker/prompts_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/picker/prompt_folder.h"
#include "app/picker/starter_prompt_folder.h"
#include "platform/base/base64.h"
#include "platform/base/diagnostics.h"
#include "platform/base/json.h"
#include "platform/fake/fake_background_queues.h"
#include "platform/fake/fake_file_coordination.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/posix/thread_queues.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

std::string skillText(std::string_view name) { return "---\nname: " + std::string(name) + "\n---\nBody\n"; }

FolderBookmark::Data bookmarkOf(const std::string& path) {
  auto data = FolderBookmark::makeBookmark(path);
  EXPECT_TRUE(data) << path;
  return data.value_or("");
}

class PromptsStoreTest : public testing::Test {
 protected:
  std::unique_ptr<PromptsStore> makeStore() {
    return std::make_unique<PromptsStore>(
        PromptsStore::Services{defaults, scheduler, queues, coordination, Locale("en_US")});
  }

  // Runs a rescan to its end: the queue's job, then the main queue's.
  // Returns the prompts the completion was given.
  std::optional<std::vector<Prompt>> rescan(PromptsStore& store) {
    std::optional<std::vector<Prompt>> completed;
    store.rescan([&](const std::vector<Prompt>& prompts) { completed = prompts; });
    queues.drainAll();
    scheduler.runUntilIdle();
    return completed;
  }

  std::vector<std::string> storedIds() {
    std::vector<std::string> out;
    auto bytes = defaults.data(PromptsStore::foldersKey);
    if (!bytes) return out;
    auto list = PromptsFolder::decodeList(*bytes);
    EXPECT_TRUE(list);
    for (const auto& folder : list.value_or(std::vector<PromptsFolder>{})) out.push_back(folder.id.string());
    return out;
  }

  static std::vector<std::string> idsOf(const std::vector<PromptsFolder>& folders) {
    std::vector<std::string> out;
    for (const auto& folder : folders) out.push_back(folder.id.string());
    return out;
  }

  static std::vector<std::string> promptIds(const std::vector<Prompt>& prompts) {
    std::vector<std::string> out;
    for (const auto& prompt : prompts) out.push_back(prompt.source + ":" + prompt.id);
    return out;
  }

  test::TempDir dir;
  InMemoryUserDefaults defaults;
  ManualScheduler scheduler;
  FakeBackgroundQueues queues;
  FakeFileCoordination coordination;
};

// ---- Stored list ------------------------------------------------------------------

TEST_F(PromptsStoreTest, TheStoredListRoundTripsInItsJsonForm) {
  const std::vector<PromptsFolder> folders = {{Uuid::random(), bookmarkOf(dir.mkdir("A"))},
                                              {Uuid::random(), std::string("\0\xFF binary", 9)}};
  auto encoded = PromptsFolder::encodeList(folders);
  ASSERT_TRUE(encoded);
  auto json = parseJson(*encoded);
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)[0]["id"], folders[0].id.string());
  EXPECT_EQ((*json)[1]["bookmark"], base64Encode(folders[1].bookmark));
  EXPECT_EQ((*json)[0].size(), 2u);
  EXPECT_EQ(PromptsFolder::decodeList(*encoded), folders);

  // Lower-case identifiers and unknown keys are read.
  EXPECT_EQ(PromptsFolder::decodeList(R"([{"id": "5b0c7a52-3e1d-4f7b-9c8e-2a6d4e1f0b11", "bookmark": "QUJD", "x": 1}])"),
            (std::vector<PromptsFolder>{{*Uuid::parse("5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11"), "ABC"}}));
  for (const char* bad : {R"({"id": "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11", "bookmark": "QUJD"})",
                          R"([{"bookmark": "QUJD"}])", R"([{"id": "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11"}])",
                          R"([{"id": "not a uuid", "bookmark": "QUJD"}])",
                          R"([{"id": "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11", "bookmark": "QUJD="}])",
                          R"([{"id": "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11", "bookmark": null}])", "[", ""}) {
    EXPECT_FALSE(PromptsFolder::decodeList(bad)) << bad;
  }
}

TEST_F(PromptsStoreTest, LoadsTheStoredList) {
  const std::vector<PromptsFolder> folders = {{Uuid::random(), bookmarkOf(dir.mkdir("A"))}};
  defaults.setData(PromptsStore::foldersKey, *PromptsFolder::encodeList(folders));
  auto store = makeStore();
  EXPECT_EQ(store->folders(), folders);
  EXPECT_TRUE(store->results().empty());
  // Nothing is scanned until someone asks.
  EXPECT_EQ(queues.pendingCount(), 0u);
}

TEST_F(PromptsStoreTest, TheLegacySingleFolderMovesIntoTheList) {
  const auto bookmark = bookmarkOf(dir.mkdir("Old"));
  defaults.setData(PromptsStore::legacyFolderKey, bookmark);
  auto store = makeStore();
  ASSERT_EQ(store->folders().size(), 1u);
  EXPECT_EQ(store->folders()[0].bookmark, bookmark);
  EXPECT_EQ(storedIds(), idsOf(store->folders()));
  EXPECT_EQ(defaults.object(PromptsStore::legacyFolderKey), std::nullopt);
}

TEST_F(PromptsStoreTest, AnUndecodableListIsKeptBeforeItIsOverwritten) {
  DiagnosticCapture capture;
  defaults.setData(PromptsStore::foldersKey, "[{\"id\": 1}]");
  {
    auto store = makeStore();
    EXPECT_TRUE(store->folders().empty());
    // Left where it is until the next save.
    EXPECT_EQ(defaults.data(PromptsStore::foldersKey), "[{\"id\": 1}]");
    ASSERT_TRUE(store->addFolder(dir.mkdir("A")));
  }
  EXPECT_EQ(defaults.object("prompts.folders.backup.undecodable"), PropertyValue::data("[{\"id\": 1}]"));
  EXPECT_EQ(storedIds().size(), 1u);
  EXPECT_TRUE(capture.contains("prompts.folders"));

  // A value of the wrong type, with a legacy folder to migrate.
  defaults.setString(PromptsStore::foldersKey, "not data");
  defaults.setData(PromptsStore::legacyFolderKey, bookmarkOf(dir / "A"));
  auto store = makeStore();
  EXPECT_EQ(store->folders().size(), 1u);
  EXPECT_EQ(defaults.object("prompts.folders.backup.undecodable"), PropertyValue::string("not data"));
  EXPECT_EQ(storedIds(), idsOf(store->folders()));
}

// ---- Changing the list -----------------------------------------------------------------

TEST_F(PromptsStoreTest, AddingTheSameFolderAgainOrThroughALinkListsItOnce) {
  const auto folder = dir.mkdir("Prompts");
  ASSERT_EQ(::symlink(folder.c_str(), (dir / "Alias").c_str()), 0);
  auto store = makeStore();
  int changes = 0;
  auto subscription = store->onWillChange([&] { ++changes; });

  ASSERT_TRUE(store->addFolder(folder));
  ASSERT_TRUE(store->addFolder(folder));
  ASSERT_TRUE(store->addFolder(dir / "Alias"));
  ASSERT_TRUE(store->addFolder(dir.path() + "/./Prompts/"));
  EXPECT_EQ(store->folders().size(), 1u);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(storedIds(), idsOf(store->folders()));
  EXPECT_EQ(FolderBookmark::resolve(store->folders()[0].bookmark).state, FolderBookmark::State::reachable(folder));
}

TEST_F(PromptsStoreTest, AddingAMissingFolderFailsAndChangesNothing) {
  auto store = makeStore();
  auto added = store->addFolder(dir / "missing");
  ASSERT_FALSE(added);
  EXPECT_EQ(added.error(), SystemError{ENOENT});
  EXPECT_EQ(store->addFolder(dir.path() + std::string("/A\0/..", 6)), std::unexpected(SystemError{EINVAL}));
  EXPECT_TRUE(store->folders().empty());
  EXPECT_EQ(defaults.object(PromptsStore::foldersKey), std::nullopt);
}

TEST_F(PromptsStoreTest, AddingBesideAStaleFolderComparesWithReachableOnesOnly) {
  const auto gone = dir.mkdir("Gone");
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(gone));
  ASSERT_EQ(::rmdir(gone.c_str()), 0);
  ASSERT_TRUE(store->addFolder(dir.mkdir("B")));
  EXPECT_EQ(store->folders().size(), 2u);

  // Made again at its location, the listed folder is reachable again and
  // matches.
  dir.mkdir("Gone");
  ASSERT_TRUE(store->addFolder(gone));
  EXPECT_EQ(store->folders().size(), 2u);
}

TEST_F(PromptsStoreTest, ChoosingAStaleFolderAgain) {
  const auto a = dir.mkdir("A");
  const auto b = dir.mkdir("B");
  const auto moved = dir.mkdir("Moved");
  dir.write("Moved/x/SKILL.md", skillText("x"));
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(a));
  ASSERT_TRUE(store->addFolder(moved));
  ASSERT_TRUE(store->addFolder(b));
  const auto staleId = store->folders()[1].id;
  rescan(*store);
  ASSERT_EQ(::rename(moved.c_str(), (dir / "Moved2").c_str()), 0);
  rescan(*store);
  EXPECT_TRUE(store->results().at(staleId).isStale);

  // Chosen again at its new place: same id and position, new bookmark, read afresh.
  coordination.clearCoordinatedPaths();
  ASSERT_TRUE(store->replaceFolder(staleId, dir / "Moved2"));
  EXPECT_EQ(store->folders()[1].id, staleId);
  EXPECT_EQ(FolderBookmark::resolve(store->folders()[1].bookmark).state,
            FolderBookmark::State::reachable(dir / "Moved2"));
  EXPECT_EQ(storedIds(), idsOf(store->folders()));
  rescan(*store);
  EXPECT_EQ(coordination.coordinatedPaths(), (std::vector<std::string>{dir / "Moved2/x/SKILL.md"}));
  EXPECT_FALSE(store->results().at(staleId).isStale);

  // Chosen again where another listed folder already is: the entry goes.
  const auto others = std::vector<std::string>{store->folders()[0].id.string(), store->folders()[2].id.string()};
  ASSERT_TRUE(store->replaceFolder(staleId, b));
  EXPECT_EQ(idsOf(store->folders()), others);
  EXPECT_EQ(storedIds(), others);
  EXPECT_FALSE(store->results().contains(staleId));

  // An unknown id, or a location that cannot be bookmarked, changes nothing.
  const auto before = store->folders();
  ASSERT_TRUE(store->replaceFolder(Uuid::random(), b));
  EXPECT_EQ(store->replaceFolder(before[0].id, dir / "missing"), std::unexpected(SystemError{ENOENT}));
  EXPECT_EQ(store->folders(), before);
}

TEST_F(PromptsStoreTest, RemovingAFolderRemovesItsPromptsAtOnce) {
  const auto a = dir.mkdir("A");
  dir.write("A/x/SKILL.md", skillText("x"));
  const auto b = dir.mkdir("B");
  dir.write("B/y/SKILL.md", skillText("y"));
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(a));
  ASSERT_TRUE(store->addFolder(b));
  rescan(*store);
  ASSERT_EQ(promptIds(store->allPrompts()), (std::vector<std::string>{"A:x/SKILL.md", "B:y/SKILL.md"}));

  const auto id = store->folders()[0].id;
  store->removeFolder(id);
  EXPECT_FALSE(store->results().contains(id));
  EXPECT_EQ(promptIds(store->allPrompts()), (std::vector<std::string>{"B:y/SKILL.md"}));
  EXPECT_EQ(storedIds(), idsOf(store->folders()));
}

TEST_F(PromptsStoreTest, ANewOrderIsPublishedAndSaved) {
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(dir.mkdir("A")));
  ASSERT_TRUE(store->addFolder(dir.mkdir("B")));
  std::vector<std::vector<PromptsFolder>> seen;
  auto subscription = store->observeFolders([&](const auto& folders) { seen.push_back(folders); });
  auto reordered = std::vector<PromptsFolder>{store->folders()[1], store->folders()[0]};
  store->setFolders(reordered);
  EXPECT_EQ(seen.back(), reordered);
  EXPECT_EQ(storedIds(), idsOf(reordered));
}

// ---- Rescans ---------------------------------------------------------------------------------

TEST_F(PromptsStoreTest, ARescanScansOnTheQueueAndPublishesOnTheMainQueue) {
  const auto a = dir.mkdir("A");
  dir.write("A/x/SKILL.md", skillText("x"));
  dir.write("A/big/SKILL.md", std::string(PromptFolder::promptFileLimit + 1, 'x'));
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(a));
  EXPECT_EQ(queues.labels(), (std::vector<std::string>{"com.wrenfold.prompts"}));
  EXPECT_EQ(queues.serialQueueQoS("com.wrenfold.prompts"), QualityOfService::userInitiated);

  std::optional<std::vector<Prompt>> completed;
  int resultChanges = 0;
  auto subscription = store->observeResults([&](const auto&) { ++resultChanges; });
  store->rescan([&](const std::vector<Prompt>& prompts) { completed = prompts; });
  // Nothing is read on the main thread.
  EXPECT_EQ(coordination.coordinatedReadCount(), 0u);
  queues.serialQueue("com.wrenfold.prompts").drain();
  EXPECT_EQ(coordination.coordinatedReadCount(), 1u);
  EXPECT_TRUE(store->results().empty());
  EXPECT_FALSE(completed);

  scheduler.runUntilIdle();
  ASSERT_TRUE(completed);
  EXPECT_EQ(resultChanges, 2);  // the value at subscription, then one change
  EXPECT_EQ(*completed, store->allPrompts());
  const auto result = store->results().at(store->folders()[0].id);
  EXPECT_EQ(result.path, a);
  EXPECT_EQ(result.error, std::nullopt);
  EXPECT_FALSE(result.isStale);
  EXPECT_EQ(promptIds(result.scan.prompts), (std::vector<std::string>{"A:x/SKILL.md"}));
  ASSERT_EQ(result.scan.skipped.size(), 1u);
  EXPECT_EQ(result.scan.skipped[0].path, "big/SKILL.md");

  // The cache survives: an unchanged rescan opens no file.
  coordination.clearCoordinatedPaths();
  rescan(*store);
  EXPECT_EQ(coordination.coordinatedReadCount(), 0u);
  EXPECT_EQ(store->results().at(store->folders()[0].id), result);
}

TEST_F(PromptsStoreTest, ARescanRunsOnItsOwnThread) {
  dir.write("A/x/SKILL.md", skillText("x"));
  ThreadQueues threads;
  PromptsStore store({defaults, scheduler, threads, coordination, Locale("en_US")});
  ASSERT_TRUE(store.addFolder(dir / "A"));
  std::optional<std::vector<Prompt>> completed;
  store.rescan([&](const std::vector<Prompt>& prompts) { completed = prompts; });
  ASSERT_TRUE(scheduler.pumpUntil([&] { return completed.has_value(); }));
  EXPECT_EQ(promptIds(*completed), (std::vector<std::string>{"A:x/SKILL.md"}));
}

TEST_F(PromptsStoreTest, ARescanWithoutFoldersCompletesWithNoPrompts) {
  auto store = makeStore();
  auto completed = rescan(*store);
  ASSERT_TRUE(completed);
  EXPECT_TRUE(completed->empty());
  EXPECT_TRUE(store->results().empty());
}

TEST_F(PromptsStoreTest, StaleAndFailedFoldersSayWhy) {
  const auto gone = dir.mkdir("Gone");
  const auto vanishing = dir.mkdir("Vanishing");
  const auto cloud = dir.mkdir("Cloud");
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(gone));
  ASSERT_TRUE(store->addFolder(vanishing));
  ASSERT_TRUE(store->addFolder(cloud));
  // Stale foreign bookmark data: no recorded path.
  auto folders = store->folders();
  folders.push_back({Uuid::random(), "bookmark data of another system"});
  store->setFolders(folders);
  ASSERT_EQ(::rmdir(gone.c_str()), 0);
  ASSERT_TRUE(coordination.markDataless(cloud));

  store->rescan();
  // Resolved before it went away, gone by the time the queue scans it.
  ASSERT_EQ(::rmdir(vanishing.c_str()), 0);
  queues.drainAll();
  scheduler.runUntilIdle();

  const auto& results = store->results();
  EXPECT_EQ(results.at(folders[0].id), PromptsFolderResult::stale(gone));
  EXPECT_EQ(results.at(folders[0].id).error, "Wrenfold can no longer open this folder.");
  EXPECT_EQ(results.at(folders[1].id).error, "Can't read the folder: No such file or directory");
  EXPECT_EQ(results.at(folders[1].id).path, vanishing);
  EXPECT_FALSE(results.at(folders[1].id).isStale);
  EXPECT_EQ(results.at(folders[2].id).error,
            "Can't read the folder: It isn't downloaded from the cloud yet. "
            "Open it in your file manager to download it.");
  EXPECT_EQ(results.at(folders[3].id), PromptsFolderResult::stale(std::nullopt));
  EXPECT_TRUE(store->allPrompts().empty());
}

TEST_F(PromptsStoreTest, AStaleFolderKeepsItsCacheUntilItLeavesTheList) {
  const auto a = dir.mkdir("A");
  dir.write("A/x/SKILL.md", skillText("x"));
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(a));
  rescan(*store);

  // Unreachable for a while, then back unchanged: nothing read again.
  ASSERT_EQ(::rename(a.c_str(), (dir / "Away").c_str()), 0);
  rescan(*store);
  EXPECT_TRUE(store->results().at(store->folders()[0].id).isStale);
  ASSERT_EQ(::rename((dir / "Away").c_str(), a.c_str()), 0);
  coordination.clearCoordinatedPaths();
  rescan(*store);
  EXPECT_EQ(coordination.coordinatedReadCount(), 0u);

  // Removed, then added again: a new folder, read afresh.
  store->removeFolder(store->folders()[0].id);
  rescan(*store);
  ASSERT_TRUE(store->addFolder(a));
  rescan(*store);
  EXPECT_EQ(coordination.coordinatedReadCount(), 1u);
}

TEST_F(PromptsStoreTest, AFolderRecreatedAtItsPathGetsFreshBookmarkData) {
  const auto a = dir.mkdir("A");
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(a));
  const auto old = store->folders()[0].bookmark;
  ASSERT_EQ(::rename(a.c_str(), (dir / "Old").c_str()), 0);
  dir.write("A/x/SKILL.md", skillText("x"));

  rescan(*store);
  EXPECT_NE(store->folders()[0].bookmark, old);
  EXPECT_EQ(store->folders()[0].bookmark, bookmarkOf(a));
  EXPECT_EQ(defaults.data(PromptsStore::foldersKey), PromptsFolder::encodeList(store->folders()).value());
  EXPECT_EQ(promptIds(store->allPrompts()), (std::vector<std::string>{"A:x/SKILL.md"}));
}

TEST_F(PromptsStoreTest, TwoStarterFoldersBothContributeInFolderOrder) {
  ASSERT_TRUE(createStarterFolder(dir / "One"));
  ASSERT_TRUE(createStarterFolder(dir / "Two"));
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(dir / "Two"));
  ASSERT_TRUE(store->addFolder(dir / "One"));
  auto completed = rescan(*store);
  ASSERT_TRUE(completed);
  EXPECT_EQ(promptIds(*completed),
            (std::vector<std::string>{"Two:polish-my-writing/SKILL.md", "Two:summarise-selection/SKILL.md",
                                      "Two:turn-notes-into-tasks/SKILL.md", "One:polish-my-writing/SKILL.md",
                                      "One:summarise-selection/SKILL.md", "One:turn-notes-into-tasks/SKILL.md"}));
}

TEST_F(PromptsStoreTest, OverlappingRescansPublishInTheOrderAsked) {
  dir.write("A/x/SKILL.md", skillText("x"));
  dir.write("B/y/SKILL.md", skillText("y"));
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(dir / "A"));

  std::vector<std::vector<std::string>> completions;
  store->rescan([&](const auto& prompts) { completions.push_back(promptIds(prompts)); });
  ASSERT_TRUE(store->addFolder(dir / "B"));
  store->rescan([&](const auto& prompts) { completions.push_back(promptIds(prompts)); });
  queues.drainAll();
  scheduler.runUntilIdle();
  EXPECT_EQ(completions, (std::vector<std::vector<std::string>>{{"A:x/SKILL.md"}, {"A:x/SKILL.md", "B:y/SKILL.md"}}));
}

TEST_F(PromptsStoreTest, AResultForAFolderRemovedMeanwhileIsIgnored) {
  const auto a = dir.mkdir("A");
  dir.write("A/x/SKILL.md", skillText("x"));
  auto store = makeStore();
  ASSERT_TRUE(store->addFolder(a));
  const auto id = store->folders()[0].id;
  store->rescan();
  store->removeFolder(id);
  queues.drainAll();
  scheduler.runUntilIdle();
  // The result came back with the rescan, but the folder is not listed.
  EXPECT_TRUE(store->results().contains(id));
  EXPECT_TRUE(store->allPrompts().empty());
}

TEST_F(PromptsStoreTest, AStoreThatIsGoneIgnoresItsPendingWork) {
  const auto a = dir.mkdir("A");
  dir.write("A/x/SKILL.md", skillText("x"));
  bool completed = false;
  {
    auto store = makeStore();
    ASSERT_TRUE(store->addFolder(a));
    store->rescan([&](const auto&) { completed = true; });
  }
  queues.drainAll();
  scheduler.runUntilIdle();
  EXPECT_EQ(coordination.coordinatedReadCount(), 0u);
  EXPECT_FALSE(completed);

  {
    auto store = makeStore();
    store->rescan([&](const auto&) { completed = true; });
    queues.drainAll();
  }
  scheduler.runUntilIdle();
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace wf
