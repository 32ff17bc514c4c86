#include "app/bridge/notebook_read_index.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/notebook/notebook_test_support.h"

namespace wf {
namespace {

NotebookEntry entry(const char* id, std::string text, double unix, std::optional<std::string> comment = std::nullopt) {
  NotebookEntry e;
  e.id = *Uuid::parse(id);
  e.text = std::move(text);
  e.userComment = std::move(comment);
  e.timestamp = Date::fromUnix(unix);
  e.source = NoteSource{.appName = "Safari", .bundleIdentifier = "com.apple.Safari", .url = "https://a.example/b"};
  return e;
}

const NotebookEntry first = entry("3FA94C2E-1B2C-4D5E-8F90-A1B2C3D4E5F6", "First\nline", 1741944600.75);
const NotebookEntry second = entry("0BADF00D-0000-4000-8000-000000000001", "Second", 1741944700, "  A comment ");
// Another entry under the same name as `first` (same second, same first
// eight digits): the first one in the notebook's order is the one found.
const NotebookEntry twin = entry("3FA94C2E-0000-4000-8000-000000000009", "Twin", 1741944600.25);

std::vector<NotebookEntry> inOrder(const NotebookDays& days) {
  std::vector<NotebookEntry> all;
  for (const auto& [day, entries] : days) all.insert(all.end(), entries.begin(), entries.end());
  return all;
}

// The index gives what building the virtual files afresh from the notebook
// gives, listing and reading.
TEST(NotebookReadIndexTest, HoldsTheVirtualFilesOfTheNotebookInItsOrder) {
  const NotebookDays days = {{"2025-03-14", {second, first}}, {"2025-03-13", {twin}}};
  NotebookReadIndex index;
  index.update(days);

  const std::vector<NotebookEntry> all = inOrder(days);
  EXPECT_EQ(index.items(), NotebookSpace::items(all));
  EXPECT_EQ(index.size(), 3u);
  std::set<std::string> seen;
  for (const MCPItem& item : NotebookSpace::items(all)) {
    if (!seen.insert(item.name).second) continue;
    SCOPED_TRACE(item.name);
    auto file = index.find(item.name);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, item.name);
    EXPECT_EQ(file->title, item.title);
    EXPECT_EQ(MCPFileRead::content(file->content), NotebookSpace::read(all, item.name));
  }
  EXPECT_EQ(index.find(mcpFileName(first))->content, notebookMarkdown(twin)) << "the first of a name wins";
  EXPECT_TRUE(index.contains(mcpFileName(second)));
  EXPECT_FALSE(index.contains("20250314T093000Z-00000000.md"));
  EXPECT_FALSE(index.find("20250314T093000Z-00000000.md"));
}

// A change builds only the files of the entries it touched; the others are
// the very same files as before.
TEST(NotebookReadIndexTest, AChangeRebuildsOnlyTheEntriesItTouched) {
  NotebookReadIndex index;
  index.update({{"2025-03-14", {first, second}}});
  auto firstFile = index.find(mcpFileName(first));
  auto secondFile = index.find(mcpFileName(second));

  struct Case {
    const char* name;
    std::function<void(NotebookEntry&)> change;
    bool rebuilt;
  };
  const Case cases[] = {
      {"highlighted", [](NotebookEntry& e) { e.isHighlighted = true; }, true},
      {"commented", [](NotebookEntry& e) { e.userComment = "New comment"; }, true},
      {"text edited", [](NotebookEntry& e) { e.text += "!"; }, true},
      {"address changed", [](NotebookEntry& e) { e.source->url = "https://other.example"; }, true},
      {"bundle identifier changed, which no file shows", [](NotebookEntry& e) { e.source->bundleIdentifier = "x"; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookEntry changed = second;
    c.change(changed);
    index.update({{"2025-03-14", {first, second}}});
    secondFile = index.find(mcpFileName(second));
    index.update({{"2025-03-14", {first, changed}}, {"2025-03-15", {}}});
    EXPECT_EQ(index.find(mcpFileName(first)), firstFile);
    auto now = index.find(mcpFileName(changed));
    EXPECT_EQ(now == secondFile, !c.rebuilt);
    EXPECT_EQ(now->content, notebookMarkdown(changed));
    EXPECT_EQ(now->title, NotebookSpace::items({changed})[0].title);
  }

  index.update({{"2025-03-14", {second}}});
  EXPECT_FALSE(index.find(mcpFileName(first))) << "a deleted entry is gone";
  EXPECT_EQ(index.size(), 1u);
}

TEST(NotebookReadIndexTest, FollowsTheNotebookStore) {
  test::NotebookHarness harness;
  auto store = harness.makeStore();
  ASSERT_TRUE(store->appendEntry(first));
  NotebookReadIndex index(*store);
  EXPECT_TRUE(index.contains(mcpFileName(first))) << "the notebook as it is when the index is made";

  ASSERT_TRUE(store->appendEntry(second));
  EXPECT_EQ(index.find(mcpFileName(second))->content, notebookMarkdown(second));
  ASSERT_TRUE(store->toggleHighlight(second.id));
  EXPECT_NE(index.find(mcpFileName(second))->content.find("highlighted: true"), std::string::npos);
  ASSERT_TRUE(store->deleteEntry(first.id));
  EXPECT_FALSE(index.contains(mcpFileName(first)));

  // A change that was not saved is not seen.
  harness.ops.failCall(test::ScriptedFileOps::Call::renameat);
  EXPECT_FALSE(store->appendEntry(twin));
  EXPECT_FALSE(index.contains(mcpFileName(twin)));
}

TEST(NotebookReadIndexTest, ItsSourceListsAndReadsThroughTheHop) {
  NotebookReadIndex index;
  index.update({{"2025-03-14", {first}}});
  int hops = 0;
  bool abandoned = false;
  MCPSpaceSource source = index.source(
      [&](const std::function<void()>& work) {
        ++hops;
        if (abandoned) return false;
        work();
        return true;
      },
      [](const NotebookEntry&) -> MCPSourceResult<bool> { return true; });

  EXPECT_EQ(source.items().value(), index.items());
  EXPECT_EQ(source.read(mcpFileName(first)).value(), MCPFileRead::content(notebookMarkdown(first)));
  EXPECT_EQ(source.read("20250314T093000Z-00000000.md").value(), std::nullopt);
  EXPECT_EQ(hops, 3);
  ASSERT_TRUE(source.canCreate());
  auto created = source.create("20261101T093000Z-0badf00d.md", "New", "Research").value();
  ASSERT_TRUE(created);
  EXPECT_EQ(created->add(), MCPSourceResult<bool>(true));

  // Once the application is stopping, nothing is listed or found.
  abandoned = true;
  EXPECT_TRUE(source.items().value().empty());
  EXPECT_EQ(source.read(mcpFileName(first)).value(), std::nullopt);
}

}  // namespace
}  // namespace wf
