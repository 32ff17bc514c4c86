// The assistant bridge: the four spaces over callbacks into the application
// state, the tool service over the connections, activity log and receipts,
// and the socket server, started at launch and stopped at quit.
//
// The callbacks are the only way the bridge reads or changes application
// state. They run on the server's thread and do their work on the main
// thread through MainQueue::sync; a hop abandoned at shutdown, or a
// controller that is gone, gives the empty answer (and refuses an add). The
// main thread never waits for the server's thread: stopping the server
// releases a hop that waits.
#include "app/bridge/mcp_service.h"
#include "app/bridge/meeting_space_source.h"
#include "app/bridge/notebook_read_index.h"
#include "app/bridge/notebook_space_source.h"
#include "app/bridge/skill_scanner.h"
#include "app/bridge/snippet_space_source.h"
#include "app/core/app_state.h"
#include "platform/base/diagnostics.h"
#include "shared/relay/shared_container.h"

namespace wf {

namespace {

// The server's handler owns the service and what its sources read: the
// prompt folders' scanner and the notebook's files by name. The service goes
// first.
struct BridgeParts {
  std::unique_ptr<SkillScanner> scanner;
  std::unique_ptr<NotebookReadIndex> notebookIndex;
  std::unique_ptr<MCPService> service;
};

// Runs `body` with the controller on the main thread and hands its value to
// the calling (server) thread; `fallback` once the controller is gone or the
// hop was abandoned at shutdown.
class MainThreadReads {
 public:
  MainThreadReads(MainQueue& mainQueue, AppState& state, std::weak_ptr<const void> alive)
      : mainQueue_(mainQueue), state_(&state), alive_(std::move(alive)) {}

  template <class T, class Body>
  T read(T fallback, Body body) const {
    auto value = mainQueue_.syncResult([&]() -> std::optional<T> {
      if (alive_.lock()) return body(*state_);
      return std::nullopt;
    });
    if (!value || !*value) return fallback;
    return std::move(**value);
  }

  // Runs `work` with the controller alive on the main thread; false when it
  // did not run.
  bool run(const std::function<void()>& work) const {
    return read(false, [&work](AppState&) {
      work();
      return true;
    });
  }

 private:
  MainQueue& mainQueue_;
  AppState* state_;
  std::weak_ptr<const void> alive_;
};

}  // namespace

void AppState::startMCPServer() {
  const MainThreadReads onMain(services_.mainQueue, *this, lifetime_.weak());
  auto parts = std::make_shared<BridgeParts>();
  parts->scanner = std::make_unique<SkillScanner>(
      [onMain] {
        return onMain.read(std::vector<std::string>{}, [](AppState& state) { return state.resolvePromptFolders(); });
      },
      services_.coordination);
  // Makes nothing at start: the listing is made on the first list_files and
  // kept current by the store's changes on this thread; a read renders the
  // note it finds. Neither copies the notebook.
  parts->notebookIndex = std::make_unique<NotebookReadIndex>(notebookStore_);

  MCPService::Spaces spaces{
      {MCPSpace::notebook,
       parts->notebookIndex->source([onMain](const std::function<void()>& work) { return onMain.run(work); },
           [onMain](const NotebookEntry& entry) {
             return onMain.read(MCPSourceResult<bool>(std::unexpected(MCPSourceError{"the application is stopping"})),
                                [&entry](AppState& state) { return state.appendNotebookEntryIfNew(entry); });
           })},
      {MCPSpace::snippets, SnippetSpace::source([onMain](const auto& visit) {
         return onMain.read(false, [&visit](AppState& state) {
           visit(*state.shortcuts);
           return true;
         });
       })},
      {MCPSpace::prompts, parts->scanner->source()},
      {MCPSpace::meetings,
       MeetingSpace::source(
           [onMain] {
             return onMain.read(MeetingList(), [](AppState& state) { return state.refreshedMeetings(); });
           },
           [onMain] {
             return onMain.read(false, [](AppState& state) { return state.mcpConnections().meetingsAttendees(); });
           },
           [zone = services_.timeZone] { return zone; })},
  };

  parts->service = std::make_unique<MCPService>(MCPService::Services{
      .connections = mcpConnections_,
      .activity = mcpActivity_,
      .receipts = mcpReceipts_,
      .spaces = std::move(spaces),
      .meetingsEnabled =
          [onMain] {
            return onMain.read(false, [](AppState& state) { return state.mcpConnections().meetingsEnabled(); });
          },
      .now = [&clock = services_.clock] { return clock.now(); },
  });

  auto server = std::make_unique<MCPSocketServer>(
      relaySocketPath(services_.paths), [parts](std::string request) { return parts->service->respond(request); });
  if (auto started = server->start(); !started) {
    logLine("MCP server failed to start: " + started.error().description());
    return;
  }
  mcpServer_ = std::move(server);
}

std::vector<NotebookEntry> AppState::allNotebookEntries() const {
  std::vector<NotebookEntry> all;
  for (const auto& [day, entries] : notebookStore_.entries()) all.insert(all.end(), entries.begin(), entries.end());
  return all;
}

bool AppState::notebookContainsFile(std::string_view name) const {
  return wf::notebookContainsFile(notebookStore_.entries(), name);
}

MCPSourceResult<bool> AppState::appendNotebookEntryIfNew(const NotebookEntry& entry) {
  if (notebookContainsFile(mcpFileName(entry))) return false;
  // A note that did not reach the disk is not kept: the assistant is told,
  // and no receipt makes a retry look done.
  if (auto saved = notebookStore_.appendEntry(entry); !saved)
    return std::unexpected(MCPSourceError{saved.error().description()});
  return true;
}

std::vector<std::string> AppState::resolvePromptFolders() {
  std::vector<std::string> reachable;
  // By value: resolving may store fresh data into the list.
  const std::vector<PromptsFolder> folders = promptsStore_.folders();
  for (const auto& folder : folders) {
    FolderBookmark::State state = promptsStore_.resolveFolder(folder);
    if (state.path()) reachable.push_back(*state.path());
  }
  return reachable;
}

MeetingList AppState::refreshedMeetings() {
  meetingsStore_.refresh(services_.clock.now());
  return meetingsStore_.meetingList();
}

}  // namespace wf
