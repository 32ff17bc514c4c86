/*
 * Compares the index with virtual files built afresh from the same store, before and after
 * changes, so a listing kept current by single changes cannot drift from a newly made one. Three
 * shared entries serve most of the tests; two of them have the same file name, which makes the
 * notebook's order decide what a read finds. The last test puts a hop in between that counts its
 * calls and can be abandoned.
 */
#include "app/bridge/notebook_read_index.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/notebook/notebook_test_support.h"

namespace wf {
namespace {

// `id` must be a well-formed UUID, as the parsed value is dereferenced unchecked.
NotebookEntry entry(const char* id, std::string text, double unix, std::optional<std::string> comment = std::nullopt) {
  NotebookEntry e;
  e.id = *Uuid::parse(id);
  e.text = std::move(text);
  e.userComment = std::move(comment);
  e.timestamp = Date::fromUnix(unix);
  e.source = NoteSource{.appName = "Safari", .bundleIdentifier = "com.apple.Safari", .url = "https://a.example/b"};
  return e;
}

// Named 20250314T093000Z-3fa94c2e.md: the .75 of the second is dropped, as is the .25 of `twin`.
const NotebookEntry first = entry("3FA94C2E-1B2C-4D5E-8F90-A1B2C3D4E5F6", "First\nline", 1741944600.75);
// The spaces around the comment are trimmed for the title, which is "A comment" and not the text
// "Second".
const NotebookEntry second = entry("0BADF00D-0000-4000-8000-000000000001", "Second", 1741944700, "  A comment ");
// Another entry under the same name as `first` (same second, same first
// eight digits): the first one in the notebook's order is the one found.
const NotebookEntry twin = entry("3FA94C2E-0000-4000-8000-000000000009", "Twin", 1741944600.25);

std::vector<NotebookEntry> inOrder(const NotebookDays& days) {
  std::vector<NotebookEntry> all;
  for (const auto& [day, entries] : days) all.insert(all.end(), entries.begin(), entries.end());
  return all;
}

// A store whose file holds `days` as they are.
std::unique_ptr<NotebookStore> storeHolding(test::NotebookHarness& harness, const NotebookDays& days) {
  harness.writeNotebookFile("notebook.json", NotebookFile::encode(days).value());
  return harness.makeStore();
}

// What building the virtual files afresh from the store's notebook gives,
// listing and reading every name.
void expectAsBuiltAfresh(NotebookReadIndex& index, const NotebookStore& store) {
  const std::vector<NotebookEntry> all = inOrder(store.entries());
  EXPECT_EQ(index.items(), NotebookSpace::items(all));
  std::set<std::string> seen;
  for (const MCPItem& item : NotebookSpace::items(all)) {
    // Only the first entry of a name can be reached by it. For a later one, such as `first` behind
    // `twin`, find() would give the other's title and content.
    if (!seen.insert(item.name).second) continue;
    SCOPED_TRACE(item.name);
    auto file = index.find(item.name);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, item.name);
    EXPECT_EQ(file->title, item.title);
    EXPECT_EQ(MCPFileRead::content(file->content), NotebookSpace::read(all, item.name));
  }
}

TEST(NotebookReadIndexTest, ListsAndReadsTheVirtualFilesOfTheNotebookInItsOrder) {
  test::NotebookHarness harness;
  // The days are given out of order on purpose: 2025-03-13 comes first in the notebook, so `twin`
  // is found before `first`.
  auto store = storeHolding(harness, {{"2025-03-14", {second, first}}, {"2025-03-13", {twin}}});
  NotebookReadIndex index(*store);
  EXPECT_FALSE(index.hasListing()) << "nothing is made before it is asked for";
  expectAsBuiltAfresh(index, *store);
  EXPECT_EQ(index.items().size(), 3u);
  EXPECT_EQ(index.find(mcpFileName(first))->content, notebookMarkdown(twin)) << "the first of a name wins";
  EXPECT_TRUE(index.contains(mcpFileName(second)));
  // The time is that of `first`, but no entry has these eight digits.
  EXPECT_FALSE(index.contains("20250314T093000Z-00000000.md"));
  EXPECT_FALSE(index.find("20250314T093000Z-00000000.md"));
}

// Every answer is the notebook as it is at the moment of the call, listed
// or read, whatever changed it since the listing was made.
TEST(NotebookReadIndexTest, AnswersWithTheNotebookAsItIsNow) {
  struct Case {
    const char* name;
    std::function<NotebookStore::SaveResult(NotebookStore&)> change;
  };
  // The changes to `twin` matter most: while it exists the shared name reads its content, and once
  // it is deleted the same name must read `first`.
  const Case cases[] = {
      {"a note appended", [](NotebookStore& s) { return s.appendEntry(entry("0BADF00D-0000-4000-8000-0000000000AA", "New", 1741950000)); }},
      {"a note added to a new day", [](NotebookStore& s) { return s.appendEntry(entry("0BADF00D-0000-4000-8000-0000000000AB", "Later", 1742950000)); }},
      {"the second note highlighted", [](NotebookStore& s) { return s.toggleHighlight(second.id); }},
      {"the first of a name highlighted", [](NotebookStore& s) { return s.toggleHighlight(twin.id); }},
      {"the first of a name deleted", [](NotebookStore& s) { return s.deleteEntry(twin.id); }},
      {"the last note of a day deleted", [](NotebookStore& s) {
         auto deleted = s.deleteEntry(twin.id);
         // Deleted only if the first deletion succeeded; otherwise that failure is returned and
         // stops the test below.
         return deleted ? s.deleteEntry(first.id) : deleted;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so no case sees the change of another.
    test::NotebookHarness harness;
    auto store = storeHolding(harness, {{"2025-03-14", {second, first}}, {"2025-03-13", {twin}}});
    NotebookReadIndex index(*store);
    // This also makes the listing before the change. Without it, the check after the change would
    // build a new listing and never test the following of changes.
    expectAsBuiltAfresh(index, *store);
    ASSERT_TRUE(c.change(*store));
    expectAsBuiltAfresh(index, *store);
  }
}

TEST(NotebookReadIndexTest, FollowsTheNotebookStore) {
  test::NotebookHarness harness;
  auto store = harness.makeStore();
  ASSERT_TRUE(store->appendEntry(first));
  NotebookReadIndex index(*store);
  // contains() and find() go to the store's entries and make no listing; the first one here is
  // made by items() in the last check.
  EXPECT_TRUE(index.contains(mcpFileName(first)));

  ASSERT_TRUE(store->appendEntry(second));
  EXPECT_EQ(index.find(mcpFileName(second))->content, notebookMarkdown(second));
  ASSERT_TRUE(store->toggleHighlight(second.id));
  EXPECT_NE(index.find(mcpFileName(second))->content.find("highlighted: true"), std::string::npos);
  ASSERT_TRUE(store->deleteEntry(first.id));
  EXPECT_FALSE(index.contains(mcpFileName(first)));

  // A change that was not saved is not seen.
  harness.ops.failCall(test::ScriptedFileOps::Call::renameat);
  EXPECT_FALSE(store->appendEntry(twin));
  // `twin` shares its name with `first`, so this holds only because `first` was deleted above and
  // the failed append left nothing behind.
  EXPECT_FALSE(index.contains(mcpFileName(twin)));
  EXPECT_EQ(index.items().size(), 1u);
}

TEST(NotebookReadIndexTest, ItsSourceListsAndReadsThroughTheHop) {
  test::NotebookHarness harness;
  auto store = storeHolding(harness, {{"2025-03-14", {first}}});
  NotebookReadIndex index(*store);
  int hops = 0;
  bool abandoned = false;
  MCPSpaceSource source = index.source(
      [&](const std::function<void()>& work) {
        ++hops;
        // Returns without running `work`, as an abandoned hop does.
        if (abandoned) return false;
        work();
        return true;
      },
      [](const NotebookEntry&) -> MCPSourceResult<bool> { return true; });

  EXPECT_EQ(source.items().value(), index.items());
  EXPECT_EQ(source.read(mcpFileName(first)).value(), MCPFileRead::content(notebookMarkdown(first)));
  EXPECT_EQ(source.read("20250314T093000Z-00000000.md").value(), std::nullopt);
  // One hop for the listing and one for each of the two reads, found or not; index.items() is
  // called directly and adds none.
  EXPECT_EQ(hops, 3);
  ASSERT_TRUE(source.canCreate());
  auto created = source.create("20261101T093000Z-0badf00d.md", "New", "Research").value();
  ASSERT_TRUE(created);
  // add() reaches the callback given above, which answers true and stores nothing.
  EXPECT_EQ(created->add(), MCPSourceResult<bool>(true));

  // Once the application is stopping, nothing is listed or found.
  abandoned = true;
  // The index still has its listing from before, so an empty answer shows that the source gives
  // out nothing without the hop.
  EXPECT_TRUE(source.items().value().empty());
  EXPECT_EQ(source.read(mcpFileName(first)).value(), std::nullopt);
}

}  // namespace
}  // namespace wf
