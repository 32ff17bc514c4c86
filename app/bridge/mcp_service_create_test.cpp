// Adding a note through "create_file" at most once per request identifier.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/mcp_service.h"
#include "app/bridge/mcp_service_test_support.h"
#include "platform/base/diagnostics.h"
#include "platform/fake/in_memory_user_defaults.h"

namespace wf {
namespace {

using test::errorBodyText;
using test::ServiceHarness;
using S = MCPSpace;

// A name in the shape createFile's refusal message spells out: UTC time, a hyphen, eight lowercase
// hex digits and ".md". Any other shape would be refused before a receipt begins.
const std::string fileName = "20261101T093000Z-3fa94c2e.md";

// With the defaults, two calls under one identifier have equal fingerprints, because request_id is
// left out of the hash. Passing other content or another name is what turns a repeat into a
// conflict.
Json createArgumentsWithID(const std::string& requestID, const std::string& content = "The note",
                           const std::string& name = fileName) {
  return Json{{"space", "notebook"}, {"name", name}, {"content", content}, {"request_id", requestID}};
}

// The writer's connection is made by calling into h, so h must stay declared before it: members
// are initialised in declaration order.
class CreateFileTest : public ::testing::Test {
 protected:
  ServiceHarness h;
  ServiceHarness::Added writer = h.addConnection("Research", {S::notebook}, true);

  MCPRelayResponse create(const Json& arguments) { return h.call(writer.token, "create_file", arguments); }

  // The log is newest first, so inserting each word at the front restores call order: lines "ok",
  // "storage_error" come back as {"storage_error", "ok"}.
  std::vector<std::string> results() {
    std::vector<std::string> words;
    for (const auto& line : h.activityLines()) words.insert(words.begin(), line.result);
    return words;
  }

  // The notebook's add, from the next call on, runs through `around`, which
  // is handed the real add.
  using Add = std::function<MCPSourceResult<bool>()>;
  // Replaces the notebook's create function but keeps its checks, and swaps only the add inside
  // the item it returns. The wrapper stays installed for later calls of the same test, so whatever
  // `around` captures by reference must outlive the last of them.
  void wrapNotebookAdd(std::function<MCPSourceResult<bool>(const Add& add)> around) {
    h.sources = h.spaces();
    h.serviceInstance.reset();
    // Copied out before the slot is overwritten. A lambda that looked the function up in the map
    // instead would find itself and recurse.
    auto create = (*h.sources)[S::notebook].create;
    (*h.sources)[S::notebook].create = [create, around](const std::string& name, const std::string& content,
                                                        const std::string& connection)
        -> MCPSourceResult<std::optional<MCPNewItem>> {
      // Preparing the item adds nothing yet; the note appears only when addWithReceipt calls the
      // item's add, after the receipt has begun.
      auto item = create(name, content, connection);
      // An error, or an empty optional for a name the notebook rejects, has no add to wrap and
      // passes through unchanged.
      if (!item || !*item) return item;
      (*item)->add = [around, add = std::move((*item)->add)] { return around(add); };
      return item;
    };
  }
};

TEST_F(CreateFileTest, TheSameCallTwiceAddsOneNoteAndAnswersTheSameBothTimes) {
  MCPRelayResponse first = create(createArgumentsWithID("request-0001-abcdef"));
  MCPRelayResponse second = create(createArgumentsWithID("request-0001-abcdef"));

  EXPECT_FALSE(first.isError);
  // Compares the whole response, so the replay must repeat the revision and text as well as the
  // success flag.
  EXPECT_EQ(second, first);
  auto body = parseJson(first.text).value();
  EXPECT_EQ(body["space"], "notebook");
  EXPECT_EQ(body["name"], fileName);
  ASSERT_EQ(h.notebookEntries().size(), 1u);
  EXPECT_EQ(mcpFileName(h.notebookEntries()[0]), fileName);
  EXPECT_EQ(h.notebookEntries()[0].source->appName, "Research");
  // The replay logs "ok" too, because the receipt keeps the result word beside the response. Two
  // "ok" lines with one entry is therefore the expected outcome.
  EXPECT_EQ(results(), (std::vector<std::string>{"ok", "ok"}));

  // The revision is what reading the new file reports.
  auto read = parseJson(h.call(writer.token, "read_file", {{"space", "notebook"}, {"name", fileName}}).text).value();
  // Both sides hash file bytes with the same function, so equality shows that the bytes hashed
  // before the add are those a later read returns.
  EXPECT_EQ(read["revision"], body["revision"]);
  // "The note" is 8 bytes long and the front matter comes before it, so only the last 8 bytes are
  // compared.
  EXPECT_EQ(read["content"].get<std::string>().substr(read["content"].get<std::string>().size() - 8), "The note");
}

TEST_F(CreateFileTest, TheSameIdentifierWithOtherArgumentsIsAConflict) {
  ASSERT_FALSE(create(createArgumentsWithID("request-0001-abcdef")).isError);
  // Only the content differs, which is enough to change the fingerprint; the stored answer is not
  // consulted after that.
  MCPRelayResponse other = create(createArgumentsWithID("request-0001-abcdef", "Other content"));
  EXPECT_EQ(other.text,
            errorBodyText("request_conflict", "This request_id was already used with other arguments."));
  EXPECT_EQ(h.notebookEntries().size(), 1u);
  // The receipt still holds the first call.
  EXPECT_FALSE(create(createArgumentsWithID("request-0001-abcdef")).isError);
}

TEST_F(CreateFileTest, AnExistingNameIsAnsweredAndReplayedLikeASuccess) {
  MCPRelayResponse created = create(createArgumentsWithID("request-0001-abcdef"));
  // A fresh identifier has no receipt, so this call goes as far as the add, which reports false
  // for the taken name. The different content plays no part in that.
  MCPRelayResponse exists = create(createArgumentsWithID("request-0002-abcdef", "Again"));
  MCPRelayResponse replayed = create(createArgumentsWithID("request-0002-abcdef", "Again"));

  EXPECT_FALSE(created.isError);
  const std::string existsText =
      errorBodyText("already_exists", "A file with this name already exists; Wrenfold never overwrites.");
  EXPECT_EQ(exists, (MCPRelayResponse{.isError = true, .text = existsText}));
  EXPECT_EQ(replayed, exists);
  EXPECT_EQ(h.notebookEntries().size(), 1u);
  EXPECT_EQ(h.notebookEntries()[0].text, "The note");
  EXPECT_EQ(results(), (std::vector<std::string>{"ok", "already_exists", "already_exists"}));
  auto receipt = h.receipts.receipt(writer.connection.id, "request-0002-abcdef");
  ASSERT_TRUE(receipt);
  // The receipt keeps the log word as well as the response; without it the replay could not log
  // "already_exists" a second time.
  EXPECT_EQ(receipt->result, "already_exists");
}

TEST_F(CreateFileTest, ReceiptsBelongToOneConnection) {
  auto other = h.addConnection("Other", {S::notebook}, true);
  ASSERT_FALSE(create(createArgumentsWithID("shared-request-id-1")).isError);
  // The same identifier on another connection is a call of its own: it
  // reaches the add and meets the note the first connection added.
  MCPRelayResponse second = h.call(other.token, "create_file", createArgumentsWithID("shared-request-id-1"));
  EXPECT_TRUE(second.isError);
  EXPECT_NE(second.text.find("already_exists"), std::string::npos);
  // Receipts are looked up by connection and identifier together, so the second call's outcome
  // must leave the first connection's record as it was.
  EXPECT_EQ(h.receipts.receipt(writer.connection.id, "shared-request-id-1")->result, "ok");
  EXPECT_EQ(h.receipts.receipt(other.connection.id, "shared-request-id-1")->result, "already_exists");
}

TEST_F(CreateFileTest, ARefusedCallLeavesNoReceiptSoACorrectedRetryAdds) {
  // Empty content is refused in createFile, before addWithReceipt runs. Had a receipt been begun
  // here, the corrected content below would have a different fingerprint and meet a conflict.
  EXPECT_TRUE(create(createArgumentsWithID("request-0001-abcdef", "")).isError);
  EXPECT_FALSE(h.receipts.receipt(writer.connection.id, "request-0001-abcdef"));
  EXPECT_FALSE(create(createArgumentsWithID("request-0001-abcdef", "Fixed")).isError);
  EXPECT_EQ(h.notebookEntries().size(), 1u);
}

TEST_F(CreateFileTest, AReceiptLeftPendingByAnEarlierRunMakesTheRetryUncertain) {
  // The earlier run began the receipt and ended before completing it.
  {
    // Built on the same defaults as the relaunched receipts below, and destroyed first, so only
    // what begin stored carries over.
    MCPRequestReceipts earlierRun(h.defaults);
    // The fingerprint has to equal the one the service computes for the retry. Otherwise the
    // mismatch would be found first and the answer would be request_conflict, not uncertain_write.
    ASSERT_TRUE(earlierRun.begin(
        writer.connection.id, "request-0001-abcdef",
        MCPService::requestFingerprint("create_file", test::argumentsOf(createArgumentsWithID("request-0001-abcdef"))),
        Date{}));
  }
  MCPRequestReceipts relaunched(h.defaults);
  // Assembled by hand so that it uses the relaunched receipts instead of the harness's own, while
  // sharing its connections, log and notebook.
  MCPService service({.connections = h.connections,
                      .activity = h.activity,
                      .receipts = relaunched,
                      .spaces = h.spaces(),
                      .meetingsEnabled = [] { return false; },
                      .now = [this] { return h.scheduler.now(); }});

  Json request{{"token", writer.token},
               {"tool", "create_file"},
               {"arguments", createArgumentsWithID("request-0001-abcdef")}};
  auto answer = MCPRelayResponse::decode(service.respond(request.dump())).value();
  EXPECT_EQ(answer.text, errorBodyText("uncertain_write",
                                       "An earlier request with this request_id didn't finish, so Wrenfold can't tell "
                                       "whether it added the file. List the space to check."));
  EXPECT_TRUE(h.notebookEntries().empty());
  // The uncertain answer leaves the receipt pending, so further repeats get the same answer and
  // can't add a second copy.
  EXPECT_TRUE(relaunched.receipt(writer.connection.id, "request-0001-abcdef")->isPending());
}

TEST_F(CreateFileTest, ANoteThatWasNotSavedIsNotAddedAndMayBeRetried) {
  // With the rename failing, the note can't be saved and add reports an error. That takes the path
  // which removes the receipt, unlike a taken name, whose answer is stored.
  h.notebookHarness.ops.failCall(test::ScriptedFileOps::Call::renameat);
  DiagnosticCapture diagnostics;
  MCPRelayResponse failed = create(createArgumentsWithID("request-0001-abcdef"));
  EXPECT_TRUE(diagnostics.contains("Notebook save failed"));
  EXPECT_EQ(failed.text, errorBodyText("storage_error", "Wrenfold couldn't add the file."));
  EXPECT_TRUE(h.notebookEntries().empty());
  EXPECT_FALSE(h.receipts.receipt(writer.connection.id, "request-0001-abcdef"));

  h.notebookHarness.ops.clear();
  // Reusing the identifier works only because the failed attempt removed its receipt; a pending
  // one would have made this call uncertain.
  EXPECT_FALSE(create(createArgumentsWithID("request-0001-abcdef")).isError);
  EXPECT_EQ(h.notebookEntries().size(), 1u);
  EXPECT_EQ(results(), (std::vector<std::string>{"storage_error", "ok"}));
}

TEST_F(CreateFileTest, AnAddThatThrowsIsAStorageErrorAndLeavesNoReceipt) {
  h.sources = h.spaces();
  (*h.sources)[S::notebook].create = [](const std::string&, const std::string&, const std::string&)
      -> MCPSourceResult<std::optional<MCPNewItem>> {
    // One byte is enough to pass the size check, so the call reaches the add. The throw is caught
    // in addWithReceipt and becomes an ordinary source error, so the receipt begun just before is
    // removed.
    return MCPNewItem{.bytes = "x", .add = []() -> MCPSourceResult<bool> { throw std::runtime_error("state gone"); }};
  };
  EXPECT_EQ(create(createArgumentsWithID("request-0001-abcdef")).text,
            errorBodyText("storage_error", "Wrenfold couldn't add the file."));
  EXPECT_FALSE(h.receipts.receipt(writer.connection.id, "request-0001-abcdef"));
}

// What a process killed right after the answer would find: the receipt is
// on the disk before the note is added and finished before the answer
// leaves, so a retry after a crash replays instead of meeting its own note.
TEST_F(CreateFileTest, TheReceiptIsDurableBeforeTheNoteIsAddedAndBeforeTheAnswerLeaves) {
  const std::string id = "request-0001-abcdef";
  // Stays empty if the add never runs, which the later assertion on it catches.
  std::optional<MCPRequestReceipts::AllReceipts> durableAtAdd;
  wrapNotebookAdd([&](const Add& add) {
    // Reads the durable values, not the receipts in memory, at the moment of the add. If the
    // receipt were not there yet, at() would throw inside the add and the call would end as a
    // storage error.
    durableAtAdd =
        MCPRequestReceipts::decode(*h.defaults.durableValues().at(std::string(MCPRequestReceipts::defaultsKey)).asData())
            .value();
    return add();
  });
  MCPRelayResponse answer = create(createArgumentsWithID(id));
  ASSERT_FALSE(answer.isError);

  ASSERT_TRUE(durableAtAdd);
  EXPECT_TRUE(durableAtAdd->at(writer.connection.id).at(id).isPending());
  // A process killed now, and started again, replays the first answer.
  InMemoryUserDefaults afterCrash(h.defaults.durableValues());
  // Starts from a copy of the durable values alone, so a completion held only in memory would not
  // be found here.
  MCPRequestReceipts relaunched(afterCrash);
  EXPECT_EQ(relaunched.receipt(writer.connection.id, id)->response, answer);
}

TEST_F(CreateFileTest, AReceiptThatCannotBeMadeDurableIsAStorageError) {
  const UserDefaultsFlushError diskFull = UserDefaultsFlushError::system(ENOSPC);
  DiagnosticCapture diagnostics;

  // Before the add: nothing is added, nothing is remembered, a retry adds.
  h.defaults.setFlushError(diskFull);
  // The flush fails in begin, so addWithReceipt returns before it calls the add.
  EXPECT_EQ(create(createArgumentsWithID("request-0001-abcdef")).text,
            errorBodyText("storage_error", "Wrenfold couldn't add the file."));
  EXPECT_TRUE(h.notebookEntries().empty());
  EXPECT_FALSE(h.receipts.receipt(writer.connection.id, "request-0001-abcdef"));
  h.defaults.setFlushError(std::nullopt);
  EXPECT_FALSE(create(createArgumentsWithID("request-0001-abcdef")).isError);
  EXPECT_EQ(h.notebookEntries().size(), 1u);

  // After the add: the note is there, and the answer says so without
  // claiming the record of it is safe; a retry in this run replays.
  wrapNotebookAdd([&](const Add& add) {
    // The order matters: begin has already been flushed and the note added when the error is set,
    // so the first step to fail is completing the receipt.
    auto added = add();
    h.defaults.setFlushError(diskFull);
    return added;
  });
  // Needs a new name as well as a new identifier; reusing fileName would meet the first note and
  // test "already_exists" instead.
  const Json second = createArgumentsWithID("request-0002-abcdef", "Second", "20261101T093100Z-0badf00d.md");
  EXPECT_EQ(create(second).text,
            errorBodyText("storage_error", "Wrenfold added the file but couldn't record the answer for repeats of "
                                           "this request. List the space to check."));
  EXPECT_EQ(h.notebookEntries().size(), 2u);
  h.defaults.setFlushError(std::nullopt);
  // The completed receipt is still in memory although its flush failed, so the repeat is replayed
  // and never reaches the wrapped add.
  MCPRelayResponse replayed = create(second);
  EXPECT_FALSE(replayed.isError);
  EXPECT_EQ(h.notebookEntries().size(), 2u);
  // In order: begin failed, the retry added, completion failed, the replay. The last "ok" comes
  // from the receipt, although the call that earned it was logged as a storage error.
  EXPECT_EQ(results(), (std::vector<std::string>{"storage_error", "ok", "storage_error", "ok"}));
}

}  // namespace
}  // namespace wf
