// The tool service behind the real socket server, with many relays at once.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/mcp_service.h"
#include "app/bridge/mcp_service_test_support.h"
#include "app/bridge/mcp_socket_server.h"
#include "platform/base/json.h"
#include "shared/relay/socket_io.h"

namespace wf {
namespace {

using test::ServiceHarness;
using S = MCPSpace;

// One relay exchange: the request, a half-close, the whole answer.
std::string relayExchange(const std::string& path, const std::string& request) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto address = makeSocketAddress(path);
  // Set before connecting, so a server that stops answering fails the exchange instead of hanging
  // the client thread.
  applySocketTimeouts(fd.get(), 60);
  // The address is tested first because the connect call dereferences it.
  if (!address || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength) != 0) {
    return "";
  }
  (void)writeAll(fd.get(), request);
  ::shutdown(fd.get(), SHUT_WR);
  return readToEnd(fd.get(), 8 << 20).value_or("");
}

// The calls one client makes, in order: each tool in turn, adding a note of
// its own on every fourth call.
struct PlannedCall {
  std::string tool;
  Json arguments;
};

// Gives the same plan for the same inputs, so the test can call it again afterwards to learn which
// tools the log should hold.
std::vector<PlannedCall> planFor(int client, int calls) {
  std::vector<PlannedCall> plan;
  for (int i = 0; i < calls; ++i) {
    char name[40];
    // The client is the hour and the last digit, and the call index gives minutes and seconds, so
    // no two calls share a name. Client 3, call 7 gives 20260101T030007Z-00000003.md. Clients must
    // stay single-digit to keep eight hex digits.
    std::snprintf(name, sizeof name, "20260101T%02d%02d%02dZ-0000000%d.md", client, i / 60, i % 60, client);
    switch (i % 4) {
      case 0: plan.push_back({"list_spaces", Json::object()}); break;
      case 1: plan.push_back({"list_files", {{"space", "notebook"}}}); break;
      case 2: plan.push_back({"read_file", {{"space", "snippets"}, {"name", "c0ffee00.md"}}}); break;
      default:
        // Adding 1000 keeps the identifier long enough: "client-0-call-1003" has 18 characters,
        // while "client-0-call-3" would have 15, under the minimum of 16.
        plan.push_back({"create_file",
                        {{"space", "notebook"},
                         {"name", name},
                         {"content", "note " + std::to_string(i)},
                         {"request_id", "client-" + std::to_string(client) + "-call-" + std::to_string(1000 + i)}}});
    }
  }
  return plan;
}

TEST(MCPServiceSocketTest, EightRelaysAtOnceAreAllAnsweredAndTheLogKeepsTheLastTwoHundred) {
  constexpr int clientCount = 8;
  constexpr int callsEach = 40;

  ServiceHarness h;
  // Work from the server's thread is passed to the scheduler and waited for, so it progresses only
  // while the test's thread pumps below.
  h.hop = [&](const std::function<void()>& work) { h.scheduler.sync(work); };
  // Gives the log lines distinct times; the strict comparison of neighbouring lines further down
  // depends on it.
  h.tickingClock = true;
  h.shortcuts = {Shortcut(*Uuid::parse("C0FFEE00-0000-4000-8000-000000000001"), 0, "Sig",
                          ShortcutAction::insertCustomText("Best"), true)};
  std::vector<ServiceHarness::Added> connections;
  for (int c = 0; c < clientCount; ++c) {
    connections.push_back(h.addConnection("client-" + std::to_string(c), {S::notebook, S::snippets}, true));
  }
  MCPService& service = h.service();
  MCPSocketServer server(h.notebookHarness.home / "mcp.sock",
                         [&](std::string request) { return service.respond(request); });
  ASSERT_TRUE(server.start());

  std::atomic<int> finished{0};
  // Sized before the threads start, so each client appends only to its own inner vector and the
  // outer one never reallocates.
  std::vector<std::vector<MCPRelayResponse>> answers(clientCount);
  std::vector<std::jthread> clients;
  for (int c = 0; c < clientCount; ++c) {
    clients.emplace_back([&, c] {
      for (const PlannedCall& call : planFor(c, callsEach)) {
        Json request{{"token", connections[c].token}, {"tool", call.tool}, {"arguments", call.arguments}};
        auto answer = MCPRelayResponse::decode(relayExchange(server.path(), request.dump()));
        answers[c].push_back(answer.value_or(MCPRelayResponse{.isError = true, .text = "no answer"}));
      }
      ++finished;
    });
  }
  // Joining the clients directly would deadlock: their answers wait for hopped work that only this
  // pumping runs.
  ASSERT_TRUE(h.scheduler.pumpUntil([&] { return finished.load() == clientCount; }));
  // Destroying the jthreads joins them, so the answers can be read below without a lock.
  clients.clear();
  server.stop();

  for (int c = 0; c < clientCount; ++c) {
    ASSERT_EQ(answers[c].size(), static_cast<std::size_t>(callsEach));
    for (const MCPRelayResponse& answer : answers[c]) EXPECT_FALSE(answer.isError) << answer.text;
  }
  // Every fourth call adds a note: 8 clients × 40 calls / 4 = 80.
  EXPECT_EQ(h.notebookEntries().size(), static_cast<std::size_t>(clientCount * callsEach / 4));

  // Exactly 200 lines, newest first, the same on screen and in storage.
  const auto& lines = h.activityLines();
  // 320 calls were made, so the oldest 120 lines must have been dropped.
  ASSERT_EQ(lines.size(), MCPActivityLog::entryLimit);
  auto stored = MCPActivityEntry::decodeList(*h.defaults.data(MCPActivityLog::defaultsKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, lines);
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i - 1].time, lines[i].time);

  // Each client's lines are the tail of its own calls, in order: nothing
  // newer was dropped and nothing older kept.
  std::map<std::string, std::vector<std::string>> toolsByClient;
  // Walks the log backwards, oldest line first, to match the order of each client's plan.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    toolsByClient[line->connection.value_or("?")].push_back(line->tool);
    EXPECT_EQ(line->result, "ok");
  }
  std::size_t total = 0;
  for (int c = 0; c < clientCount; ++c) {
    const auto& logged = toolsByClient["client-" + std::to_string(c)];
    std::vector<PlannedCall> plan = planFor(c, callsEach);
    // Also keeps the unsigned subtraction below from wrapping.
    ASSERT_LE(logged.size(), plan.size());
    for (std::size_t i = 0; i < logged.size(); ++i) {
      // Lines up the ends: if 25 of a client's 40 calls are logged, logged[0] must match plan[15].
      EXPECT_EQ(logged[i], plan[plan.size() - logged.size() + i].tool);
    }
    total += logged.size();
  }
  // Accounts for the whole log, so no line went to an unknown connection.
  EXPECT_EQ(total, MCPActivityLog::entryLimit);
}

}  // namespace
}  // namespace wf
