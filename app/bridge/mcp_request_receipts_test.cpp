/*
 * Drives the receipt store through an in-memory set of defaults and compares three views of it:
 * what the store answers, what the defaults hold, and what a flush has made durable. Larger cases
 * start from a full connection written straight into the defaults, which has to happen before the
 * store is constructed because the constructor reads them. From there the tests cover trimming by
 * time, the path from pending to finished or removed, failed flushes, the exact stored text,
 * restarts, and stored data that is lenient or does not decode.
 */
#include "app/bridge/mcp_request_receipts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/bridge/mcp_connection_store.h"
#include "platform/base/diagnostics.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using Receipt = MCPRequestReceipts::Receipt;

const Uuid connectionID = Uuid::parse("3FA94C2E-0000-4000-8000-000000000001").value();
const Uuid otherConnectionID = Uuid::parse("3FA94C2E-0000-4000-8000-000000000002").value();

// Adding 100000 keeps the number at six digits for the indexes used here, so the map's text order
// is also the numeric order: 0 gives "request-100000" and 1000 gives "request-101000", which sorts
// last. The test of equal times relies on this.
std::string requestID(int i) { return "request-" + std::to_string(100000 + i); }

// A store that already holds a full connection: 1000 receipts begun at
// `time(i)`, and one receipt of another connection.
void seedFullConnection(UserDefaults& defaults, const std::function<double(int)>& time) {
  // Writes the stored form in one go instead of calling begin() a thousand times, so the times can
  // be chosen freely and nothing is trimmed on the way.
  MCPRequestReceipts::AllReceipts all;
  for (int i = 0; i < 1000; ++i)
    all[connectionID][requestID(i)] = Receipt{"f", Date{time(i)}, std::nullopt, std::nullopt};
  // Time 0 is earlier than the times the tests give the full connection, so a trim that looked
  // across connections would take this receipt first.
  all[otherConnectionID]["other-connection-1"] = Receipt{"f", Date{0}, std::nullopt, std::nullopt};
  defaults.setData(MCPRequestReceipts::defaultsKey, MCPRequestReceipts::encode(all).value());
}

TEST(MCPRequestReceiptsTest, ABeginPastTheLimitDropsThatConnectionsOldestReceipt) {
  InMemoryUserDefaults defaults;
  // Begun in an order other than their identifiers' (the map's order): the
  // earliest is number 500.
  seedFullConnection(defaults, [](int i) { return 1000.0 + ((i + 500) * 7919) % 1000; });
  // For i = 500 the seeded time is 1000 + (1000 * 7919) % 1000 = 1000, the minimum; for i = 0 it
  // is 1000 + 3959500 % 1000 = 1500. As 7919 shares no factor with 1000, no two receipts have the
  // same time.
  MCPRequestReceipts receipts(defaults);
  ASSERT_EQ(receipts.snapshot()[connectionID].size(), 1000u);
  ASSERT_TRUE(receipts.receipt(connectionID, requestID(500)));

  EXPECT_TRUE(receipts.begin(connectionID, requestID(1000), "f", Date{5000}));
  auto all = receipts.snapshot();
  EXPECT_EQ(all[connectionID].size(), 1000u);
  EXPECT_FALSE(receipts.receipt(connectionID, requestID(500))) << "the earliest time goes";
  // Number 0 is the first in the map's order, so it would be the one lost if trimming went by
  // identifier instead of by time.
  EXPECT_TRUE(receipts.receipt(connectionID, requestID(0)));
  EXPECT_TRUE(receipts.receipt(connectionID, requestID(1000)));
  EXPECT_TRUE(receipts.receipt(otherConnectionID, "other-connection-1")) << "other connections keep theirs";
  // The trim must reach the stored form too, or the dropped receipt would return at the next
  // start.
  EXPECT_EQ(MCPRequestReceipts::decode(*defaults.data(MCPRequestReceipts::defaultsKey))->at(connectionID).size(),
            1000u);

  // When the clock ran backwards the new receipt is the oldest, and goes itself.
  EXPECT_TRUE(receipts.begin(connectionID, requestID(2000), "f", Date{1}));
  // Time 1 is below the earliest time left, 1001, so the new receipt is trimmed within its own
  // begin(), which still reports success. A successful begin() therefore does not prove that a
  // receipt is there.
  EXPECT_FALSE(receipts.receipt(connectionID, requestID(2000)));
  EXPECT_EQ(receipts.snapshot()[connectionID].size(), 1000u);
}

TEST(MCPRequestReceiptsTest, OfEqualOldestTimesTheFirstInOrderGoes) {
  InMemoryUserDefaults defaults;
  seedFullConnection(defaults, [](int) { return 7.0; });
  MCPRequestReceipts receipts(defaults);
  // All 1001 times are now 7, so the identifier decides: "request-100000" sorts first and goes,
  // while the new "request-101000" sorts last and stays.
  EXPECT_TRUE(receipts.begin(connectionID, requestID(1000), "f", Date{7}));
  EXPECT_FALSE(receipts.receipt(connectionID, requestID(0)));
  EXPECT_TRUE(receipts.receipt(connectionID, requestID(1)));
  EXPECT_TRUE(receipts.receipt(connectionID, requestID(1000)));
}

TEST(MCPRequestReceiptsTest, APairMovesFromPendingToFinishedOrAway) {
  InMemoryUserDefaults defaults;
  MCPRequestReceipts receipts(defaults);
  const std::string id = "abcdefghijklmnop";

  EXPECT_TRUE(receipts.begin(connectionID, id, "first", Date{10}));
  // Beginning the same pair again takes the new fingerprint and the new time, so the receipt's
  // place in the order by time has to move from 10 to 20 as well.
  EXPECT_TRUE(receipts.begin(connectionID, id, "second", Date{20}));
  EXPECT_EQ(receipts.receipt(connectionID, id), (Receipt{"second", Date{20}, std::nullopt, std::nullopt}));
  EXPECT_TRUE(receipts.receipt(connectionID, id)->isPending());
  EXPECT_EQ(receipts.snapshot()[connectionID].size(), 1u);

  const MCPRelayResponse answer{
      true,
      R"({"error":{"code":"already_exists","message":"A file with this name already exists; Wrenfold never overwrites."}})"};
  EXPECT_TRUE(receipts.complete(connectionID, id, answer, "already_exists"));
  EXPECT_EQ(receipts.receipt(connectionID, id), (Receipt{"second", Date{20}, answer, "already_exists"}));

  EXPECT_TRUE(receipts.remove(connectionID, id));
  EXPECT_FALSE(receipts.receipt(connectionID, id));
  // Having no receipt to finish counts as success, so the return value speaks only of saving.
  EXPECT_TRUE(receipts.complete(connectionID, id, answer, "ok"));
  EXPECT_FALSE(receipts.receipt(connectionID, id)) << "completing nothing adds nothing";
  EXPECT_FALSE(receipts.receipt(otherConnectionID, id));
}

// Each change is on the disk when it returns; one that cannot be made
// durable is undone whole (a trimmed receipt comes back too).
TEST(MCPRequestReceiptsTest, EveryChangeIsDurableWhenItReturnsOrUndone) {
  // Reads what the last successful flush left, not what the defaults hold in memory; the two
  // differ after a failed flush. No stored value reads as no receipts.
  auto durable = [](const InMemoryUserDefaults& defaults) {
    auto values = defaults.durableValues();
    auto stored = values.find(std::string(MCPRequestReceipts::defaultsKey));
    if (stored == values.end()) return MCPRequestReceipts::AllReceipts{};
    return MCPRequestReceipts::decode(*stored->second.asData()).value();
  };
  const MCPRelayResponse answer{false, "{}"};
  const UserDefaultsFlushError failure = UserDefaultsFlushError::system(EIO);

  InMemoryUserDefaults defaults;
  MCPRequestReceipts receipts(defaults);
  ASSERT_TRUE(receipts.begin(connectionID, "pending-request-1", "f", Date{1}));
  EXPECT_TRUE(durable(defaults).at(connectionID).at("pending-request-1").isPending());
  ASSERT_TRUE(receipts.complete(connectionID, "pending-request-1", answer, "ok"));
  EXPECT_EQ(durable(defaults).at(connectionID).at("pending-request-1").response, answer);
  ASSERT_TRUE(receipts.remove(connectionID, "pending-request-1"));
  // The outer map is keyed by connection, so this also requires that a connection does not stay
  // behind as an empty object once its last receipt is gone.
  EXPECT_TRUE(durable(defaults).empty());

  // A failed begin: no new receipt, the replaced one and the trimmed oldest
  // back as they were, in memory and in what the defaults hold.
  InMemoryUserDefaults full;
  seedFullConnection(full, [](int i) { return 1000.0 + i; });
  MCPRequestReceipts trimmed(full);
  const auto before = trimmed.snapshot();
  const auto storedBefore = full.data(MCPRequestReceipts::defaultsKey);
  // Set only after the store has loaded, and left on for both cases below, so the second case
  // starts from whatever the first one restored.
  full.setFlushError(failure);
  struct Case {
    const char* name;
    std::string requestID;
  };
  // The new receipt makes 1001 and trims number 0 (time 1000), so undoing it takes one receipt out
  // and puts another back. Number 7 is already there, so nothing is trimmed and only its old
  // fingerprint and time 1007 must return.
  for (const Case& c : {Case{"a new receipt past the limit", requestID(1000)}, Case{"a replaced one", requestID(7)}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trimmed.begin(connectionID, c.requestID, "g", Date{5000}), std::unexpected(failure));
    EXPECT_EQ(trimmed.snapshot(), before);
    // The map is put into the defaults before the flush, so undoing has to store the earlier form
    // again; otherwise a later flush would write the failed receipt.
    EXPECT_EQ(full.data(MCPRequestReceipts::defaultsKey), storedBefore);
  }

  // A failed completion or removal keeps what memory holds, and says so.
  defaults.setFlushError(std::nullopt);
  ASSERT_TRUE(receipts.begin(connectionID, "pending-request-2", "f", Date{2}));
  defaults.setFlushError(failure);
  EXPECT_EQ(receipts.complete(connectionID, "pending-request-2", answer, "ok"), std::unexpected(failure));
  EXPECT_EQ(receipts.receipt(connectionID, "pending-request-2")->response, answer);
  // Memory and disk disagree here on purpose: a restart at this point would find the call pending,
  // although this run already has its answer.
  EXPECT_TRUE(durable(defaults).at(connectionID).at("pending-request-2").isPending());
  EXPECT_EQ(receipts.remove(connectionID, "pending-request-2"), std::unexpected(failure));
  EXPECT_FALSE(receipts.receipt(connectionID, "pending-request-2"));
}

// Receipts are encoded one at a time; what is stored is still the whole
// map in its one stored form.
TEST(MCPRequestReceiptsTest, StoresTheSameDocumentAsEncodingTheWholeMap) {
  InMemoryUserDefaults defaults;
  seedFullConnection(defaults, [](int i) { return 1000.0 + (i * 37) % 1000 + 0.25; });
  MCPRequestReceipts receipts(defaults);
  // The identifier becomes a key in text that is joined by hand, so its quotes and its non-ASCII
  // letter check that keys are escaped as the whole-map encoder does it.
  ASSERT_TRUE(receipts.begin(otherConnectionID, "with \"quote\" é", "f", Date{9}));
  ASSERT_TRUE(receipts.complete(otherConnectionID, "with \"quote\" é", {true, "a/b\n\u2028"}, "forbidden"));
  // Goes past the limit and drops number 0 (time 1000.25), so the comparison below also covers a
  // connection joined again after a trim and a removal.
  ASSERT_TRUE(receipts.begin(connectionID, requestID(1000), "f", Date{5000}));
  ASSERT_TRUE(receipts.remove(connectionID, requestID(3)));
  // Compares bytes, not decoded values, so key order, number format and escaping must all agree.
  EXPECT_EQ(defaults.data(MCPRequestReceipts::defaultsKey), MCPRequestReceipts::encode(receipts.snapshot()).value());
}

TEST(MCPRequestReceiptsTest, ReceiptsSurviveARestartAndTheRevokingOfTheirConnection) {
  test::TempDir dir;
  InMemoryUserDefaults defaults;
  ManualScheduler mainQueue;
  // Shares its defaults with the receipt stores, so a revoke that cleared the connection's
  // receipts there would show below.
  MCPConnectionStore connections(dir / "tokens", {.defaults = defaults, .mainQueue = mainQueue});
  auto connection = connections.add("Claude", {MCPSpace::notebook}, {MCPSpace::notebook}, Date{1});
  ASSERT_TRUE(connection);

  const MCPRelayResponse answer{
      false, "{\"name\":\"20250314T093000Z-3fa94c2e.md\",\"path\":\"a/b\",\"title\":\"Caf\u00e9 \u2028\"}"};
  {
    // The block ends this store's life before the next one is made, so the second can know only
    // what the defaults kept.
    MCPRequestReceipts receipts(defaults);
    // 100.25 has an exact binary form, so a fraction can be compared for equality after the round
    // trip.
    EXPECT_TRUE(receipts.begin(connection->id, "finished-request-1", "fingerprint-1", Date{100.25}));
    EXPECT_TRUE(receipts.complete(connection->id, "finished-request-1", answer, "ok"));
    EXPECT_TRUE(receipts.begin(connection->id, "pending-request-2", "fingerprint-2", Date{200}));
  }
  EXPECT_TRUE(connections.revoke(connection->id));

  MCPRequestReceipts restarted(defaults);
  EXPECT_EQ(restarted.receipt(connection->id, "finished-request-1"),
            (Receipt{"fingerprint-1", Date{100.25}, answer, "ok"}));
  EXPECT_EQ(restarted.receipt(connection->id, "pending-request-2"),
            (Receipt{"fingerprint-2", Date{200}, std::nullopt, std::nullopt}));
}

TEST(MCPRequestReceiptsTest, ReadsConnectionKeysInEitherCaseAndOptionalMembersMissing) {
  InMemoryUserDefaults defaults;
  defaults.setData(MCPRequestReceipts::defaultsKey,
                   R"({"3fa94c2e-0000-4000-8000-000000000001":{"r1":{"fingerprint":"f","time":5}}})");
  MCPRequestReceipts receipts(defaults);
  EXPECT_EQ(receipts.receipt(connectionID, "r1"), (Receipt{"f", Date{5}, std::nullopt, std::nullopt}));
}

TEST(MCPRequestReceiptsTest, StoredReceiptsThatDoNotDecodeStartEmpty) {
  // In order: a key that is no UUID, a receipt without its fingerprint, a response without its
  // text, and an array where an object belongs. One bad receipt is enough to start the whole store
  // empty.
  const std::string cases[] = {
      R"({"not-a-uuid":{}})",
      R"({"3FA94C2E-0000-4000-8000-000000000001":{"r1":{"time":5}}})",
      R"({"3FA94C2E-0000-4000-8000-000000000001":{"r1":{"fingerprint":"f","time":5,"response":{"isError":true}}}})",
      R"([])",
  };
  for (const std::string& stored : cases) {
    SCOPED_TRACE(stored);
    InMemoryUserDefaults defaults;
    defaults.setData(MCPRequestReceipts::defaultsKey, stored);
    DiagnosticCapture diagnostics;
    MCPRequestReceipts receipts(defaults);
    EXPECT_TRUE(receipts.snapshot().empty());
    EXPECT_EQ(defaults.data(MCPRequestReceipts::defaultsKey), stored) << "untouched until the next save";
  }
}

}  // namespace
}  // namespace wf
