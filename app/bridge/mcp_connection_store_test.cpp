/*
 * Exercises the connection store from the outside: what it returns, what it publishes, what lies
 * in the user defaults and what lies in the tokens folder. The fixture supplies a temporary
 * folder, in-memory defaults and a hand-driven main queue, and a test can swap in its own
 * identifier source or scripted file calls. Most tests add a connection, read its token back from
 * the file as a relay would, then authenticate or revoke and compare the store's list with the
 * stored one. Failure tests check that a refused add leaves no connection behind. The last two
 * tests need no store and cover the default folder and the access summary.
 */
#include "app/bridge/mcp_connection_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/bridge/mcp_socket_server.h"
#include "platform/base/crypto.h"
#include "platform/base/diagnostics.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/posix/plist_user_defaults.h"
#include "shared/relay/socket_io.h"
#include "tests/support/file_checks.h"
#include "tests/support/scripted_file_ops.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using S = MCPSpace;

// The two dates lie 500 seconds apart, so a lastUsed equal to the later one can't have been copied
// from the creation date.
constexpr Date createdAt{700'000'000};
constexpr Date later{700'000'500};

using test::modeOf;
using test::pathExists;

// One relay exchange: the request, a half-close, the whole answer ("" when
// none came).
std::string sendToSocket(const std::string& path, const std::string& request) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto address = makeSocketAddress(path);
  // Set before connecting, so a server that never answers ends the exchange instead of hanging the
  // test run.
  applySocketTimeouts(fd.get(), 30);
  if (!address || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength) != 0) {
    return "";
  }
  (void)writeAll(fd.get(), request);
  ::shutdown(fd.get(), SHUT_WR);
  // The half-close above marks the end of the request while leaving the reading side open for the
  // answer. At most 1 << 20 = 1,048,576 bytes are asked for, and a failed read is reported as "",
  // just like a failed connect.
  return readToEnd(fd.get(), 1 << 20).value_or("");
}

// Test bodies create their stores as locals, so each store is destroyed before the fixture members
// it refers to.
class MCPConnectionStoreTest : public ::testing::Test {
 protected:
  // Nothing creates this folder in advance. Tests that need it before the first add must make it
  // themselves.
  std::string tokensDirectory() const { return dir_ / "support/Wrenfold/connections"; }

  // Each store made here shares the fixture's defaults and folder, so a second one loads what the
  // first one saved, as after a restart. Passing a constant identifier lets a test know the token
  // file's path before add runs.
  MCPConnectionStore makeStore(std::function<Uuid()> makeIdentifier = Uuid::random,
                               FileWriteOps& fileOps = FileWriteOps::system()) {
    return MCPConnectionStore(tokensDirectory(), {.defaults = defaults_,
                                                  .mainQueue = mainQueue_,
                                                  .makeIdentifier = std::move(makeIdentifier),
                                                  .fileOps = fileOps});
  }

  // The token the relay would read from the connection's file.
  std::string tokenOf(const MCPConnectionStore& store, const MCPConnection& connection) const {
    // The file holds the token and one newline, and the newline is not part of the token: hashing
    // it as well would give a different hash and authentication would fail.
    std::string content = test::readFile(store.tokenFilePath(connection.id));
    return content.substr(0, content.size() - 1);
  }

  // Reads the defaults directly, without the store, to show what was saved rather than what is
  // published. An absent list and one that doesn't decode both come back empty, so tests that must
  // tell them apart look at the raw value instead.
  std::vector<MCPConnection> storedList() const {
    auto bytes = defaults_.data(MCPConnectionStore::connectionsKey);
    if (!bytes) return {};
    return MCPConnection::decodeList(*bytes).value_or(std::vector<MCPConnection>{});
  }

  TempDir dir_;
  InMemoryUserDefaults defaults_;
  ManualScheduler mainQueue_;
};

// Spaces are stored once each and in one set order, whatever order the caller gives: prompts,
// notebook, prompts becomes notebook, prompts. Write access survives only for the notebook, and
// only if the notebook is also among the readable spaces.
TEST_F(MCPConnectionStoreTest, AddKeepsSpacesInDeclarationOrderAndOnlyTheNotebookWritable) {
  struct Case {
    const char* name;
    std::vector<MCPSpace> spaces;
    std::vector<MCPSpace> writeSpaces;
    std::vector<MCPSpace> storedSpaces;
    std::vector<MCPSpace> storedWriteSpaces;
  };
  // In the second case the notebook is asked for in writeSpaces but not in spaces, so the stored
  // write list ends up empty. A connection with no spaces at all is still accepted.
  const Case cases[] = {
      {"repeats and order",
       {S::prompts, S::notebook, S::prompts},
       {S::notebook},
       {S::notebook, S::prompts},
       {S::notebook}},
      {"writing without the notebook", {S::snippets}, {S::notebook}, {S::snippets}, {}},
      {"read only", {S::notebook}, {}, {S::notebook}, {}},
      {"only the notebook is ever written",
       {S::meetings, S::notebook},
       {S::meetings, S::notebook},
       {S::notebook, S::meetings},
       {S::notebook}},
      {"no spaces", {}, {S::notebook}, {}, {}},
  };
  // One store serves all the cases and its list keeps growing, which is why each case looks at
  // back() for the connection it has just added.
  auto store = makeStore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto connection = store.add(c.name, c.spaces, c.writeSpaces, createdAt);
    ASSERT_TRUE(connection) << connection.error().description();
    EXPECT_EQ(connection->name, c.name);
    EXPECT_EQ(connection->spaces, c.storedSpaces);
    EXPECT_EQ(connection->writeSpaces, c.storedWriteSpaces);
    EXPECT_EQ(connection->created, createdAt);
    EXPECT_EQ(connection->lastUsed, std::nullopt);
    EXPECT_EQ(store.connections().back(), *connection);
    EXPECT_EQ(storedList().back(), *connection);
  }
}

TEST_F(MCPConnectionStoreTest, AddWritesAPrivateTokenFileAndKeepsOnlyTheTokensHash) {
  // Starts capturing before the store exists, so that lines logged while loading or adding are
  // searched for the token too.
  DiagnosticCapture diagnostics;
  auto store = makeStore();
  auto first = store.add("Claude", {S::notebook}, {S::notebook}, createdAt);
  auto second = store.add("Code", {S::prompts}, {}, createdAt);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);

  const std::string path = store.tokenFilePath(first->id);
  EXPECT_EQ(path, tokensDirectory() + "/" + first->id.string() + ".token");
  // The folder didn't exist before the first add, so its mode is the store's own doing: owner
  // only, for the folder as for the file.
  EXPECT_EQ(modeOf(tokensDirectory()), 0700);
  EXPECT_EQ(modeOf(path), 0600);
  std::string content = test::readFile(path);
  // 64 lower-case hex digits and the newline make 65 bytes. This is an ASSERT because the checks
  // below cut the content at those positions.
  ASSERT_EQ(content.size(), 65u);
  EXPECT_EQ(content.back(), '\n');
  EXPECT_TRUE(std::ranges::all_of(content.substr(0, 64), [](char c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
  })) << content;

  const std::string token = tokenOf(store, *first);
  // Each add draws its own token; with a shared one, authenticate couldn't tell the two
  // connections apart.
  EXPECT_NE(token, tokenOf(store, *second));
  EXPECT_EQ(first->tokenHash, sha256Hex(token));
  EXPECT_EQ(MCPConnectionStore::tokenHash(token), sha256Hex(token));

  // Using and revoking the connection tells nobody the token either.
  EXPECT_TRUE(store.authenticate(token, later));
  // A presented token must match as a whole: the right 64 digits followed by one more character
  // are refused.
  EXPECT_FALSE(store.authenticate(token + "0", later));
  EXPECT_TRUE(store.revoke(first->id));
  EXPECT_FALSE(store.authenticate(token, later));

  // These searches come last, after add, authenticate and revoke have all had their chance to log
  // or store the token.
  for (const std::string& line : diagnostics.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
  for (const auto& [key, value] : defaults_.dictionaryRepresentation()) {
    // The token could hide in a data value or in a string value, so both are searched. Values of
    // other types give null and are skipped.
    const std::string* bytes = value.asData() ? value.asData() : value.asString();
    if (bytes) {
      EXPECT_EQ(bytes->find(token), std::string::npos) << key;
    }
  }
}

// Both cases end in EEXIST: the token file has to be newly created, so neither an existing file
// nor a link under its name is reused.
TEST_F(MCPConnectionStoreTest, AddFailsWithoutAConnectionWhenTheTokenFileCannotBeCreated) {
  const Uuid taken = Uuid::random();
  struct Case {
    const char* name;
    std::function<void(const std::string& tokenPath)> prepare;
  };
  const Case cases[] = {
      {"a file of that name exists",
       [&](const std::string& tokenPath) { dir_.write(tokenPath.substr(dir_.path().size() + 1), "someone's"); }},
      {"a link of that name exists",
       [&](const std::string& tokenPath) { ASSERT_EQ(::symlink((dir_ / "target").c_str(), tokenPath.c_str()), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same identifier each time makes the token path predictable, so the clash can be set up
    // before add is called.
    auto store = makeStore([&] { return taken; });
    const std::string tokenPath = store.tokenFilePath(taken);
    ::unlink(tokenPath.c_str());
    // The first add would make this folder, but the file or link has to be in it earlier. The
    // unlink above clears what the previous case left under the same name.
    ASSERT_TRUE(ensurePrivateFolder(tokensDirectory()));
    c.prepare(tokenPath);

    auto added = store.add("Clash", {S::notebook}, {}, createdAt);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error(), MCPConnectionAddError{MCPTokenFileError{EEXIST}});
    EXPECT_THAT(store.connections(), IsEmpty());
    // Looks for the key itself, not for an empty list: a failed add must not have written even
    // "[]".
    EXPECT_FALSE(defaults_.object(MCPConnectionStore::connectionsKey));
    EXPECT_FALSE(pathExists(dir_ / "target")) << "the link is not followed";
  }
  // The last case leaves a link to a target that was never created, so reading through the name
  // gives nothing; a token here would mean add had written through the link.
  EXPECT_EQ(test::readFile(tokensDirectory() + "/" + taken.string() + ".token"), "");
}

// Each step of writing the token file is made to fail in turn, with a different errno per step, so
// the error that comes back shows which call it came from.
TEST_F(MCPConnectionStoreTest, TheTokenFileIsFlushedAndAFailedWriteLeavesNeitherFileNorConnection) {
  using Call = test::ScriptedFileOps::Call;
  struct Case {
    const char* name;
    std::optional<Call> failing;
    int error;
  };
  const Case cases[] = {
      {"written and flushed", std::nullopt, 0},
      {"mode not set", Call::fchmod, EPERM},
      {"disk full", Call::write, ENOSPC},
      {"flush fails", Call::fsync, EIO},
      {"close reports a late error", Call::close, EDQUOT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Uuid id = Uuid::random();
    // Declared before the store, which is given a reference to it, so it is also destroyed after
    // the store.
    test::ScriptedFileOps ops;
    if (c.failing) ops.failCall(*c.failing, c.error);
    auto store = makeStore([&] { return id; }, ops);
    auto added = store.add("Claude", {S::notebook}, {}, createdAt);
    // Checked before the cases part ways, since the descriptor has to be released on success and
    // after every failing step, a failing close included.
    EXPECT_EQ(ops.openDescriptors(), 0);
    if (!c.failing) {
      ASSERT_TRUE(added) << added.error().description();
      EXPECT_EQ(ops.count(Call::fsync), 1u) << "the token is on the disk before the connection is saved";
      EXPECT_EQ(test::readFile(store.tokenFilePath(id)).size(), 65u);
      // Removes the connection again, because later cases share the same defaults and expect both
      // lists to be empty.
      EXPECT_TRUE(store.revoke(id));
      continue;
    }
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error(), MCPConnectionAddError{MCPTokenFileError{c.error}}) << "the failing call's own error";
    EXPECT_EQ(added.error().description(), std::strerror(c.error));
    EXPECT_FALSE(pathExists(store.tokenFilePath(id)));
    EXPECT_THAT(store.connections(), IsEmpty());
    EXPECT_THAT(storedList(), IsEmpty());
  }
}

// A connection added just before a kill was gone after the restart while
// its token file stayed: the list is durable before add() returns, and a
// list that cannot be made durable takes the connection and its file away.
TEST_F(MCPConnectionStoreTest, TheListIsDurableWhenAddOrRevokeReturns) {
  // Reads the values as of the last successful flush, whereas storedList sees values that were set
  // but may not have been flushed. An absent key counts as an empty list.
  auto durableList = [&] {
    auto values = defaults_.durableValues();
    auto stored = values.find(std::string(MCPConnectionStore::connectionsKey));
    if (stored == values.end()) return std::vector<MCPConnection>{};
    return MCPConnection::decodeList(*stored->second.asData()).value();
  };
  auto store = makeStore();
  auto kept = store.add("Kept", {S::notebook}, {}, createdAt);
  ASSERT_TRUE(kept);
  EXPECT_THAT(durableList(), ElementsAre(*kept));

  const UserDefaultsFlushError failure = UserDefaultsFlushError::system(ENOSPC);
  // The error stays in force for each flush until it is reset to nullopt further down, so it hits
  // both the add and the revoke that follow.
  defaults_.setFlushError(failure);
  const Uuid lostID = Uuid::random();
  // This second store loads the kept connection from the shared defaults. Its failed add must
  // therefore put back a list that still holds that connection, not an empty one.
  auto lostStore = makeStore([&] { return lostID; });
  auto lost = lostStore.add("Lost", {S::notebook}, {}, createdAt);
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.error(), MCPConnectionAddError{failure});
  EXPECT_EQ(lost.error().description(), std::string("The connection couldn't be saved: ") + std::strerror(ENOSPC));
  EXPECT_FALSE(pathExists(lostStore.tokenFilePath(lostID)));
  EXPECT_THAT(storedList(), ElementsAre(*kept));

  // Revoked while the disk is full: gone in memory and its token file too,
  // and the failure is reported.
  EXPECT_EQ(store.revoke(kept->id), std::unexpected(failure));
  EXPECT_THAT(store.connections(), IsEmpty());
  EXPECT_FALSE(pathExists(store.tokenFilePath(kept->id)));
  defaults_.setFlushError(std::nullopt);
  auto again = store.add("Again", {S::notebook}, {}, createdAt);
  ASSERT_TRUE(again);
  EXPECT_TRUE(store.revoke(again->id));
  // The kept connection was revoked while flushing failed, so its removal only becomes durable
  // with the later flushes. An empty list here shows that it did not come back.
  EXPECT_THAT(durableList(), IsEmpty());
}

TEST_F(MCPConnectionStoreTest, AddFailsWhenTheTokensFolderCannotBeMade) {
  // A plain file takes the place of the parent folder, so creating "connections" beneath it fails
  // with ENOTDIR. That errno is passed on in the same error type as a failure of the token file
  // itself.
  dir_.write("support/Wrenfold", "a file where the folder belongs");
  auto store = makeStore();
  auto added = store.add("Nowhere", {S::notebook}, {}, createdAt);
  ASSERT_FALSE(added);
  EXPECT_EQ(added.error(), MCPConnectionAddError{MCPTokenFileError{ENOTDIR}});
  EXPECT_EQ(added.error().description(), std::strerror(ENOTDIR));
  EXPECT_THAT(store.connections(), IsEmpty());
  EXPECT_FALSE(defaults_.object(MCPConnectionStore::connectionsKey));
}

TEST_F(MCPConnectionStoreTest, AuthenticateFindsTheConnectionAndRecordsItsUse) {
  auto store = makeStore();
  auto connection = store.add("Claude", {S::notebook}, {}, createdAt);
  ASSERT_TRUE(connection);
  const std::string token = tokenOf(store, *connection);

  // The returned connection already carries the new lastUsed; it is not a copy from before the
  // update.
  auto found = store.authenticate(token, later);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, connection->id);
  EXPECT_EQ(found->lastUsed, later);
  EXPECT_EQ(storedList().at(0).lastUsed, later);
  EXPECT_EQ(store.connections().at(0).lastUsed, later) << "on the main thread it is published at once";
}

// Saving and publishing are separate steps off the main thread: the stored list changes before
// authenticate returns, while connections() changes only when the main queue runs.
TEST_F(MCPConnectionStoreTest, AuthenticateOnTheServerThreadPublishesThroughTheMainQueue) {
  auto store = makeStore();
  auto connection = store.add("Claude", {S::notebook}, {}, createdAt);
  ASSERT_TRUE(connection);
  const std::string token = tokenOf(store, *connection);

  std::optional<MCPConnection> found;
  std::thread server([&] { found = store.authenticate(token, later); });
  // Joining first means the result is read only after the other thread has finished, and the queue
  // can't have run yet because only this test drives it.
  server.join();
  ASSERT_TRUE(found);
  EXPECT_EQ(storedList().at(0).lastUsed, later) << "saved at once, on the calling thread";
  EXPECT_EQ(store.connections().at(0).lastUsed, std::nullopt) << "the views' copy waits for the main thread";

  mainQueue_.runUntilIdle();
  EXPECT_EQ(store.connections().at(0).lastUsed, later);
}

// Uses a real property list file instead of the in-memory defaults, so the recorded use must
// survive closing and reopening.
TEST_F(MCPConnectionStoreTest, UsesRecordedOnTheServerThreadReachTheDefaultsFile) {
  const std::string file = dir_ / "config/com.wrenfold.app.plist";
  Uuid id;
  {
    // Declared before the store so that it outlives it. Both are gone at the end of the block,
    // before the file is opened again.
    PlistUserDefaults defaults(file);
    MCPConnectionStore store(tokensDirectory(), {.defaults = defaults, .mainQueue = mainQueue_});
    auto connection = store.add("Claude", {S::notebook}, {}, createdAt);
    ASSERT_TRUE(connection);
    id = connection->id;
    const std::string token = tokenOf(store, *connection);
    std::vector<std::thread> requests;
    for (int i = 1; i <= 4; ++i) {
      // The token and i are captured by value: the loop goes on changing i while the threads run.
      // They record later + 1 to later + 4 seconds.
      requests.emplace_back([&store, token, i] { EXPECT_TRUE(store.authenticate(token, later.adding(i))); });
    }
    for (auto& request : requests) request.join();
    // Runs the queued publications while the store they belong to still exists.
    mainQueue_.runUntilIdle();
  }
  PlistUserDefaults reopened(file);
  auto stored = MCPConnection::decodeList(reopened.data(MCPConnectionStore::connectionsKey).value()).value();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, id);
  ASSERT_TRUE(stored[0].lastUsed);
  // The four threads may finish in any order, so the value that stays could be any of the four
  // times. Only the lower bound, later + 1, holds in every run.
  EXPECT_GE(*stored[0].lastUsed, later.adding(1));
}

TEST_F(MCPConnectionStoreTest, ARelayRequestThroughTheSocketLogsNoToken) {
  DiagnosticCapture diagnostics;
  auto store = makeStore();
  auto connection = store.add("Claude", {S::notebook}, {}, createdAt);
  ASSERT_TRUE(connection);
  const std::string token = tokenOf(store, *connection);

  MCPSocketServer server(dir_ / "container/mcp.sock", [&](std::string request) -> std::string {
    // The worst case for logging: the exception's own message is the token. The failure must be
    // reported without that text, and the client gets an empty answer.
    if (request == "throw") throw std::runtime_error(token);
    auto found = store.authenticate(request, later);
    return found ? found->name : "unauthorized";
  });
  ASSERT_TRUE(server.start());
  EXPECT_EQ(sendToSocket(server.path(), token), "Claude");
  EXPECT_EQ(sendToSocket(server.path(), token + "x"), "unauthorized");
  EXPECT_EQ(sendToSocket(server.path(), "throw"), "");
  // Stopped before the captured lines are examined, so no request is still being handled
  // meanwhile.
  server.stop();

  EXPECT_FALSE(diagnostics.lines().empty()) << "the failing handler was reported";
  for (const std::string& line : diagnostics.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

// A refused token must not cause a write. The raw stored bytes are compared, so even a rewrite
// that only changed their form would be noticed.
TEST_F(MCPConnectionStoreTest, AuthenticateRefusesUnknownEmptyAndRevokedTokensWithoutSaving) {
  auto store = makeStore();
  auto connection = store.add("Claude", {S::notebook}, {}, createdAt);
  ASSERT_TRUE(connection);
  const std::string token = tokenOf(store, *connection);
  EXPECT_TRUE(store.revoke(connection->id));
  auto stored = defaults_.data(MCPConnectionStore::connectionsKey);

  // A revoked token, an empty one, and one of the right length and alphabet that was never issued.
  for (const std::string& presented : {token, std::string(), std::string(64, 'a')}) {
    SCOPED_TRACE(presented);
    EXPECT_EQ(store.authenticate(presented, later), std::nullopt);
  }
  EXPECT_EQ(defaults_.data(MCPConnectionStore::connectionsKey), stored);
}

TEST_F(MCPConnectionStoreTest, AuthenticateUpdatesTheFirstOfTwoConnectionsWithTheSameHash) {
  const std::string hash = MCPConnectionStore::tokenHash("shared");
  MCPConnection first{Uuid::random(), "First", {S::notebook}, {}, createdAt, std::nullopt, hash};
  MCPConnection second{Uuid::random(), "Second", {S::prompts}, {}, createdAt, std::nullopt, hash};
  // Tokens from add differ, so the shared hash has to be planted in the defaults. This comes
  // before the store is made because the store reads the list when it is constructed.
  defaults_.setData(MCPConnectionStore::connectionsKey, MCPConnection::encodeList({first, second}).value());

  auto store = makeStore();
  auto found = store.authenticate("shared", later);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "First");
  EXPECT_EQ(store.connections().at(0).lastUsed, later);
  // Only the first match is updated; the second keeps its empty lastUsed although its hash matches
  // as well.
  EXPECT_EQ(store.connections().at(1).lastUsed, std::nullopt);
}

TEST_F(MCPConnectionStoreTest, RevokeRemovesTheConnectionAndItsTokenFile) {
  auto store = makeStore();
  auto kept = store.add("Kept", {S::notebook}, {}, createdAt);
  auto revoked = store.add("Revoked", {S::prompts}, {}, createdAt);
  ASSERT_TRUE(kept && revoked);

  EXPECT_TRUE(store.revoke(revoked->id));
  EXPECT_THAT(store.connections(), ElementsAre(*kept));
  // The stored list is compared as well as the published one, since a connection left in storage
  // would return at the next start.
  EXPECT_THAT(storedList(), ElementsAre(*kept));
  EXPECT_FALSE(pathExists(store.tokenFilePath(revoked->id)));
  EXPECT_TRUE(pathExists(store.tokenFilePath(kept->id)));

  // An id no connection has: the list stays, a token file of that name goes.
  const Uuid stray = Uuid::random();
  dir_.write(store.tokenFilePath(stray).substr(dir_.path().size() + 1), "stray\n");
  auto stored = defaults_.data(MCPConnectionStore::connectionsKey);
  EXPECT_TRUE(store.revoke(stray));
  EXPECT_FALSE(pathExists(store.tokenFilePath(stray)));
  EXPECT_THAT(store.connections(), ElementsAre(*kept));
  EXPECT_EQ(defaults_.data(MCPConnectionStore::connectionsKey), stored);
}

// The stored entry has neither writeSpaces nor lastUsed, and carries an unknown key. It must load
// with no write access, and the unknown key is ignored.
TEST_F(MCPConnectionStoreTest, LoadsStoredConnectionsWithMissingOptionalKeys) {
  defaults_.setData(MCPConnectionStore::connectionsKey,
                    R"([{"id":"3fa94c2e-0000-4000-8000-000000000001","name":"Old","spaces":["notebook","prompts"],)"
                    R"("created":12.5,"tokenHash":"abc","extra":true}])");
  auto store = makeStore();
  ASSERT_EQ(store.connections().size(), 1u);
  const MCPConnection& loaded = store.connections()[0];
  // Lower-case hex digits are accepted on loading, but the identifier is always given back in
  // upper case, also when it is encoded again below.
  EXPECT_EQ(loaded.id.string(), "3FA94C2E-0000-4000-8000-000000000001");
  EXPECT_EQ(loaded.spaces, (std::vector<MCPSpace>{S::notebook, S::prompts}));
  EXPECT_THAT(loaded.writeSpaces, IsEmpty());
  EXPECT_EQ(loaded.created, Date{12.5});
  EXPECT_EQ(loaded.lastUsed, std::nullopt);

  // Written back in full, lastUsed left out while there is none.
  auto json = parseJson(MCPConnection::encodeList(store.connections()).value()).value();
  EXPECT_EQ(json[0]["writeSpaces"], Json::array());
  EXPECT_FALSE(json[0].contains("lastUsed"));
  EXPECT_EQ(json[0]["id"], "3FA94C2E-0000-4000-8000-000000000001");
}

// One bad entry is enough to reject the whole list: an invalid id, a space name in the wrong case
// ("Notebook" for "notebook") or an absent name. The other two are not a list, or not JSON.
TEST_F(MCPConnectionStoreTest, StoredListsThatDoNotDecodeStartEmpty) {
  const std::string cases[] = {
      R"([{"id":"not a uuid","name":"x","spaces":[],"created":1,"tokenHash":"h"}])",
      R"([{"id":"3FA94C2E-0000-4000-8000-000000000001","name":"x","spaces":["Notebook"],"created":1,"tokenHash":"h"}])",
      R"([{"id":"3FA94C2E-0000-4000-8000-000000000001","spaces":[],"created":1,"tokenHash":"h"}])",
      R"({"not":"a list"})",
      "not json",
  };
  for (const std::string& stored : cases) {
    SCOPED_TRACE(stored);
    // Each case gets its own defaults, so a list planted by one can't affect the next.
    InMemoryUserDefaults defaults;
    defaults.setData(MCPConnectionStore::connectionsKey, stored);
    DiagnosticCapture diagnostics;
    MCPConnectionStore store(tokensDirectory(), {.defaults = defaults, .mainQueue = mainQueue_});
    EXPECT_THAT(store.connections(), IsEmpty());
    EXPECT_EQ(defaults.data(MCPConnectionStore::connectionsKey), stored) << "untouched until the next save";
  }
}

// The meetings space is offered only while its switch is on, and comes last, after the three
// spaces that are there from the start.
TEST_F(MCPConnectionStoreTest, MeetingSwitchesArePublishedStoredAndReadBack) {
  {
    auto store = makeStore();
    EXPECT_FALSE(store.meetingsEnabled());
    EXPECT_FALSE(store.meetingsAttendees());
    EXPECT_EQ(store.availableSpaces(), (std::vector<MCPSpace>{S::notebook, S::snippets, S::prompts}));

    std::vector<bool> seen;
    auto subscription = store.observeMeetingsEnabled([&](const bool& value) { seen.push_back(value); });
    store.setMeetingsEnabled(true);
    store.setMeetingsAttendees(true);
    // The observer is called with the current value on subscribing, which gives the leading false.
    // Setting the attendees switch adds no entry, so the two switches are observed separately.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(store.availableSpaces(), (std::vector<MCPSpace>{S::notebook, S::snippets, S::prompts, S::meetings}));
  }
  EXPECT_EQ(defaults_.boolean(MCPConnectionStore::meetingsEnabledKey), true);
  EXPECT_EQ(defaults_.boolean(MCPConnectionStore::meetingsAttendeesKey), true);
  // A new store on the same defaults must start with both switches on, since nothing else carries
  // them over.
  auto reopened = makeStore();
  EXPECT_TRUE(reopened.meetingsEnabled());
  EXPECT_TRUE(reopened.meetingsAttendees());
}

TEST(MCPConnectionStorePathsTest, TokensLiveInTheApplicationSupportFolder) {
  auto paths = Paths::fromEnvironment([](const std::string& name) -> std::optional<std::string> {
    // Every variable except HOME reads as unset, so the expected path is the fallback below the
    // home folder and doesn't depend on the machine running the test.
    if (name == "HOME") return "/home/ada";
    return std::nullopt;
  });
  EXPECT_EQ(MCPConnectionStore::defaultTokensDirectory(paths), "/home/ada/.local/share/Wrenfold/connections");
}

// Only a space that can be written gets the "(read and add notes)" suffix; one that can only be
// read is named alone, and no spaces give an empty string.
TEST(MCPConnectionTest, AccessSummaryNamesEachSpaceAndWhereNotesMayBeAdded) {
  struct Case {
    const char* name;
    std::vector<MCPSpace> spaces;
    std::vector<MCPSpace> writeSpaces;
    const char* summary;
  };
  const Case cases[] = {
      {"no spaces", {}, {}, ""},
      {"notebook written, prompts read",
       {S::notebook, S::prompts},
       {S::notebook},
       "Notebook (read and add notes), Prompts"},
      {"all read", {S::notebook, S::snippets, S::prompts, S::meetings}, {}, "Notebook, Snippets, Prompts, Meetings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MCPConnection connection{Uuid::random(), "x", c.spaces, c.writeSpaces, createdAt, std::nullopt, "h"};
    EXPECT_EQ(connection.accessSummary(), c.summary);
  }
}

}  // namespace
}  // namespace wf
