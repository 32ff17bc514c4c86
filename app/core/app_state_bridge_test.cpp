// The bridge wired into AppState: the real socket server on its own thread,
// the main queue pumped by the test, assistants reading what the save
// actions stored and adding notes that show in AppState, and quitting while
// a request waits for the main thread.
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/bridge/notebook_space_source.h"
#include "app/core/app_state_test_support.h"
#include "app/core/relay_call.h"
#include "app/core/simulated_application.h"
#include "platform/base/diagnostics.h"
#include "platform/base/json.h"
#include "shared/relay/mcp_relay_response.h"
#include "shared/relay/shared_container.h"
#include "shared/relay/socket_io.h"

namespace wf {
namespace {

using test::AppStateHarness;
using test::RelayCall;
using test::SimulatedApplication;

using test::editor;

struct BridgeFixture {
  AppStateHarness h;
  SimulatedApplication application{h.keys, h.pasteboard, h.scheduler};
  AppState* state = nullptr;
  std::string token;

  BridgeFixture() {
    h.workspace.setFrontmostApplication(editor);
    h.calendar.setAuthorization(CalendarAuthorization::fullAccess);
    h.calendar.addCalendar({"work", "Work", std::nullopt});
    state = &h.build();
    state->start();
  }

  std::string socketPath() const { return relaySocketPath(h.paths); }

  void connect(bool write = true) {
    auto added = state->mcpConnections().add("Claude", {MCPSpace::notebook, MCPSpace::snippets, MCPSpace::meetings},
                                             write ? std::vector{MCPSpace::notebook} : std::vector<MCPSpace>{},
                                             h.scheduler.now());
    ASSERT_TRUE(added);
    std::ifstream file(state->mcpConnections().tokenFilePath(added->id));
    std::getline(file, token);
  }

  // Calls a tool and pumps the main queue until the answer is back.
  Json call(std::string tool, Json arguments = Json::object()) {
    Json request{{"token", token}, {"tool", std::move(tool)}, {"arguments", std::move(arguments)}};
    RelayCall relay(socketPath(), request.dump());
    EXPECT_TRUE(h.scheduler.pumpUntil([&] { return relay.done(); }));
    auto response = relay.response();
    if (!response) return Json{{"noAnswer", true}};
    Json body = Json::parse(response->text);
    body["isError"] = response->isError;
    return body;
  }

  void saveSelection(std::string text) {
    application.selectText(std::move(text));
    state->saveSelectionToNotebook(false);
    h.scheduler.advance(1.0);
  }
};

TEST(AppStateBridge, AnAssistantReadsTodaysSavedNoteAndItsOwnNoteShowsInTheNotebook) {
  BridgeFixture f;
  ASSERT_NE(f.state->mcpServer(), nullptr);
  f.connect();
  f.saveSelection("Saved from the editor");
  const NotebookEntry saved = f.state->allNotebookEntries().at(0);

  Json listed = f.call("list_files", {{"space", "notebook"}});
  ASSERT_FALSE(listed["isError"].get<bool>()) << listed.dump();
  ASSERT_EQ(listed["files"].size(), 1u);
  EXPECT_EQ(listed["files"][0]["name"], mcpFileName(saved));

  Json read = f.call("read_file", {{"space", "notebook"}, {"name", mcpFileName(saved)}});
  ASSERT_FALSE(read["isError"].get<bool>()) << read.dump();
  EXPECT_EQ(read["content"], notebookMarkdown(saved));

  const std::string name = "20250610T083000Z-3fa94c2e.md";
  Json created = f.call("create_file",
                        {{"space", "notebook"}, {"name", name}, {"content", "From the assistant"}, {"request_id", "req-000000000001"}});
  ASSERT_FALSE(created["isError"].get<bool>()) << created.dump();
  auto entries = f.state->allNotebookEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].text, "From the assistant");
  EXPECT_EQ(entries[1].source->appName, "Claude");
  EXPECT_TRUE(f.state->notebookContainsFile(name));

  // The same name again, as a new request, adds nothing.
  Json again = f.call("create_file",
                      {{"space", "notebook"}, {"name", name}, {"content", "Again"}, {"request_id", "req-000000000002"}});
  EXPECT_TRUE(again["isError"].get<bool>());
  EXPECT_EQ(f.state->allNotebookEntries().size(), 2u);
}

TEST(AppStateBridge, ANoteThatCannotBeSavedIsAStorageErrorAndARetryLaterWorks) {
  BridgeFixture f;
  f.connect();
  const std::string notebook = f.state->notebookStore().filePath();
  std::filesystem::create_directories(notebook);
  const Json arguments{{"space", "notebook"},
                       {"name", "20250610T083000Z-0badf00d.md"},
                       {"content", "Keep me"},
                       {"request_id", "req-000000000003"}};
  Json failed = f.call("create_file", arguments);
  ASSERT_TRUE(failed["isError"].get<bool>());
  EXPECT_EQ(failed["error"]["code"], "storage_error");
  EXPECT_TRUE(f.state->allNotebookEntries().empty());

  // No receipt was kept: the same request succeeds once the disk takes it.
  std::filesystem::remove(notebook);
  Json retried = f.call("create_file", arguments);
  EXPECT_FALSE(retried["isError"].get<bool>()) << retried.dump();
  EXPECT_EQ(f.state->allNotebookEntries().size(), 1u);
}

TEST(AppStateBridge, SwitchesAndListsAreReadAgainOnEveryRequest) {
  BridgeFixture f;
  f.connect(false);
  f.state->mcpConnections().setMeetingsEnabled(true);
  auto spaceNames = [&f] {
    std::vector<std::string> names;
    Json answer = f.call("list_spaces");
    EXPECT_FALSE(answer["isError"].get<bool>()) << answer.dump();
    for (const auto& space : answer["spaces"]) names.push_back(space["space"]);
    return names;
  };
  EXPECT_EQ(spaceNames(), (std::vector<std::string>{"meetings", "notebook", "snippets"}));
  f.state->mcpConnections().setMeetingsEnabled(false);
  EXPECT_EQ(spaceNames(), (std::vector<std::string>{"notebook", "snippets"}));

  // Listing the meetings fetches the calendars again, on the main thread.
  f.state->mcpConnections().setMeetingsEnabled(true);
  const std::size_t queries = f.h.calendar.eventQueries().size();
  f.call("list_files", {{"space", "meetings"}});
  EXPECT_GT(f.h.calendar.eventQueries().size(), queries);
}

TEST(AppStateBridge, QuittingWhileARequestWaitsForTheMainThreadNeitherHangsNorLeavesTheSocket) {
  BridgeFixture f;
  f.connect();
  const std::string socket = f.socketPath();
  ASSERT_TRUE(std::filesystem::exists(socket));
  Json request{{"token", f.token}, {"tool", "list_files"}, {"arguments", {{"space", "notebook"}}}};
  RelayCall relay(socket, request.dump());
  // The server's thread now waits in its hop to the main thread, which
  // quits instead of answering.
  ASSERT_TRUE(f.h.scheduler.waitForWork());
  f.state->terminate();
  EXPECT_EQ(f.state->mcpServer(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(socket));
  EXPECT_TRUE(f.h.scheduler.pumpUntil([&] { return relay.done(); }));
  f.h.state.reset();
  f.h.scheduler.runUntilIdle();
}

// A home folder whose socket path is longer than a socket address holds:
// the bridge binds through the folder instead of by its whole path.
TEST(AppStateBridge, AHomeFolderTooDeepForASocketAddressStillStartsTheBridge) {
  AppStateHarness h;
  h.paths = Paths::fromEnvironment([&h](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return h.home.path() + "/" + std::string(120, 'h');
    return std::nullopt;
  });
  DiagnosticCapture capture;
  h.build().start();
  EXPECT_NE(h.state->mcpServer(), nullptr);
  EXPECT_FALSE(capture.contains("MCP server failed to start"));
}

}  // namespace
}  // namespace wf
