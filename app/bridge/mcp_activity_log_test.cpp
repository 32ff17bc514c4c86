/*
 * Checks that the activity log trims, saves, publishes and reloads its lines, and that entries
 * survive the trip through JSON. The log tests share a fixture with defaults in memory and a
 * manual main queue, so what is saved and what is published can be looked at separately. line()
 * makes the entries, and storedLines() reads back what the log left in the defaults.
 */
#include "app/bridge/mcp_activity_log.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/json.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

// The random id and the time of 1000 + i make each line distinct, so comparing whole lists also
// checks their order.
MCPActivityEntry line(int i, std::string tool = "list_files", std::optional<MCPSpace> space = MCPSpace::notebook) {
  return MCPActivityEntry{Uuid::random(), Date{1000.0 + i}, "Claude", std::move(tool), space, "ok"};
}

// Nothing stored and a list that does not decode both give an empty result, so a comparison with
// expected lines fails in either case.
std::vector<MCPActivityEntry> storedLines(const UserDefaults& defaults) {
  auto bytes = defaults.data(MCPActivityLog::defaultsKey);
  if (!bytes) return {};
  return MCPActivityEntry::decodeList(*bytes).value_or(std::vector<MCPActivityEntry>{});
}

class MCPActivityLogTest : public ::testing::Test {
 protected:
  InMemoryUserDefaults defaults_;
  ManualScheduler mainQueue_;
};

TEST_F(MCPActivityLogTest, KeepsTheNewest200LinesNewestFirst) {
  MCPActivityLog log({.defaults = defaults_, .mainQueue = mainQueue_});
  std::vector<MCPActivityEntry> recorded;
  // One more than the limit, so exactly one line must go. `recorded` runs oldest first and the log
  // newest first: recorded[200] ends up in front, recorded[1] at the back, and recorded[0] is
  // gone.
  for (int i = 0; i < 201; ++i) {
    recorded.push_back(line(i));
    log.record(recorded.back());
  }
  ASSERT_EQ(log.entries().size(), 200u);
  EXPECT_EQ(log.entries().front(), recorded[200]);
  EXPECT_EQ(log.entries().back(), recorded[1]) << "the oldest line went";
  EXPECT_EQ(storedLines(defaults_), log.entries());
  // The stored bytes, kept line by line, are those of encoding the whole list.
  EXPECT_EQ(defaults_.data(MCPActivityLog::defaultsKey), MCPActivityEntry::encodeList(log.entries()).value());
}

TEST_F(MCPActivityLogTest, ALineRecordedOnTheServerThreadReachesTheViewsThroughTheMainQueue) {
  MCPActivityLog log({.defaults = defaults_, .mainQueue = mainQueue_});
  std::vector<std::size_t> published;
  auto subscription = log.observeEntries([&](const auto& entries) { published.push_back(entries.size()); });

  const MCPActivityEntry refused{Uuid::random(), Date{5}, std::nullopt, "list_files", std::nullopt, "unauthorized"};
  std::thread server([&] { log.record(refused); });
  // After the join record() has finished, saving included, but its publish is only queued because
  // it ran off the main thread.
  server.join();
  EXPECT_EQ(storedLines(defaults_), std::vector<MCPActivityEntry>{refused}) << "saved at once";
  EXPECT_TRUE(log.entries().empty()) << "assigned only on the main thread";

  mainQueue_.runUntilIdle();
  EXPECT_EQ(log.entries(), std::vector<MCPActivityEntry>{refused});
  // The 0 is the call made on subscribing, with the list still empty; the 1 is the publish that
  // runUntilIdle() let through.
  EXPECT_EQ(published, (std::vector<std::size_t>{0, 1}));
}

TEST_F(MCPActivityLogTest, LinesComeBackAfterARestartAsTheyWere) {
  std::vector<MCPActivityEntry> recorded;
  {
    // The inner scope destroys the first log before the second is made, so the lines can only come
    // back through the defaults.
    MCPActivityLog log({.defaults = defaults_, .mainQueue = mainQueue_});
    for (int i = 0; i < 3; ++i) {
      recorded.insert(recorded.begin(), line(i));
      log.record(recorded.front());
    }
  }
  MCPActivityLog restarted({.defaults = defaults_, .mainQueue = mainQueue_});
  EXPECT_EQ(restarted.entries(), recorded);
}

TEST_F(MCPActivityLogTest, AStoredListOverTheLimitStaysWholeUntilTheNextRecord) {
  std::vector<MCPActivityEntry> stored;
  for (int i = 0; i < 250; ++i) stored.push_back(line(i));
  // Written straight to the defaults, because going through record() would have trimmed the list
  // to 200.
  defaults_.setData(MCPActivityLog::defaultsKey, MCPActivityEntry::encodeList(stored).value());

  MCPActivityLog log({.defaults = defaults_, .mainQueue = mainQueue_});
  EXPECT_EQ(log.entries().size(), 250u);
  // The new line makes 251, and a single record must drop 51 at once, not just one.
  log.record(line(999));
  EXPECT_EQ(log.entries().size(), 200u);
  EXPECT_EQ(storedLines(defaults_).size(), 200u);
}

TEST(MCPActivityEntryTest, SpaceLabelNamesTheSpaceOrWhatTheToolCovered) {
  struct Case {
    const char* tool;
    std::optional<MCPSpace> space;
    const char* label;
  };
  const Case cases[] = {
      {"list_files", MCPSpace::snippets, "snippets"},
      {"list_spaces", std::nullopt, "all"},
      {"read_file", std::nullopt, "\u2013"},
      {"unknown", std::nullopt, "\u2013"},
  };
  // A named space wins over the tool name; without one, "list_spaces" alone reads "all", and both
  // a known and an unknown tool get the dash.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    EXPECT_EQ(line(0, c.tool, c.space).spaceLabel(), c.label);
  }
}

TEST(MCPActivityEntryTest, LeavesOutMissingConnectionAndSpaceAndReadsThemBack) {
  const MCPActivityEntry entry{Uuid::random(), Date{42.5}, std::nullopt, "list_files", std::nullopt, "unauthorized"};
  auto json = parseJson(MCPActivityEntry::encodeList({entry}).value()).value();
  // Looks at the keys themselves; the round trip further down shows only that the values come
  // back.
  EXPECT_FALSE(json[0].contains("connection"));
  EXPECT_FALSE(json[0].contains("space"));
  EXPECT_EQ(json[0]["result"], "unauthorized");
  EXPECT_EQ(MCPActivityEntry::decodeList(json.dump()).value(), std::vector<MCPActivityEntry>{entry});

  const MCPActivityEntry full{Uuid::random(), Date{1}, "Research", "read_file", MCPSpace::prompts, "not_found"};
  json = parseJson(MCPActivityEntry::encodeList({full}).value()).value();
  EXPECT_EQ(json[0]["space"], "prompts");
  EXPECT_EQ(json[0]["connection"], "Research");
  EXPECT_EQ(MCPActivityEntry::decodeList(json.dump()).value(), std::vector<MCPActivityEntry>{full});
}

}  // namespace
}  // namespace wf
