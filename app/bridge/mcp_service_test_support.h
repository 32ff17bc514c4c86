#pragma once
// A tool service over real stores for the bridge's tests: a notebook store
// in a temporary home (its file calls can be made to fail), a prompt folder,
// snippets, a meeting list standing in for the calendar, and the connection
// store, receipts and activity log in memory (or in defaults a benchmark
// hands in, such as a real property-list file). Sources call their callbacks
// directly, so a test drives the service from its own thread; a test that
// serves from another thread sets `hop` to go through the main queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/meeting_space_source.h"
#include "app/bridge/mcp_activity_log.h"
#include "app/bridge/mcp_connection_store.h"
#include "app/bridge/mcp_request_receipts.h"
#include "app/bridge/mcp_service.h"
#include "app/bridge/notebook_read_index.h"
#include "app/bridge/notebook_space_source.h"
#include "app/bridge/skill_scanner.h"
#include "app/bridge/snippet_space_source.h"
#include "app/notebook/notebook_test_support.h"
#include "platform/base/json.h"
#include "shared/relay/mcp_relay_request.h"
#include "shared/relay/mcp_relay_response.h"

namespace wf::test {

struct ServiceHarness {
  ServiceHarness() : storeDefaults(defaults) {}
  // The connections, the activity log and the receipts keep their lists in
  // `stores` instead.
  explicit ServiceHarness(UserDefaults& stores) : storeDefaults(stores) {}

  NotebookHarness notebookHarness;
  ManualScheduler& scheduler = notebookHarness.clock;
  std::unique_ptr<NotebookStore> notebook = notebookHarness.makeStore();
  InMemoryUserDefaults defaults;
  UserDefaults& storeDefaults;
  MCPConnectionStore connections{notebookHarness.home / "tokens", {.defaults = storeDefaults, .mainQueue = scheduler}};
  MCPActivityLog activity{{.defaults = storeDefaults, .mainQueue = scheduler}};
  MCPRequestReceipts receipts{storeDefaults};

  std::vector<Shortcut> shortcuts;
  std::vector<Meeting> meetings;
  std::vector<std::string> promptFolders = {notebookHarness.home.mkdir("prompts")};
  bool meetingsEnabled = true;
  bool meetingsAttendees = false;
  TimeZone timeZone = TimeZone::utc();
  // Whether the clock the service reads moves on by a second at every reading.
  bool tickingClock = false;

  // How the callbacks reach "application state"; replaced by a main-queue
  // hop when the service runs on another thread.
  std::function<void(const std::function<void()>&)> hop = [](const std::function<void()>& work) { work(); };

  SkillScanner scanner{[this] { return onMain<std::vector<std::string>>([this] { return promptFolders; }); }};

  // The notebook as the service reads it, following `notebook` (made with
  // the spaces, so a test may replace the store before).
  std::unique_ptr<NotebookReadIndex> notebookIndex;

  MCPService::Spaces spaces() {
    notebookIndex = std::make_unique<NotebookReadIndex>(*notebook);
    return {
        {MCPSpace::notebook,
         notebookIndex->source(
             [this](const std::function<void()>& work) {
               bool ran = false;
               hop([&] {
                 work();
                 ran = true;
               });
               return ran;
             },
             [this](const NotebookEntry& entry) -> MCPSourceResult<bool> {
               std::optional<MCPSourceResult<bool>> added;
               hop([&] {
                 if (notebookIndex->contains(mcpFileName(entry))) {
                   added = false;
                 } else if (auto saved = notebook->appendEntry(entry); !saved) {
                   added = std::unexpected(MCPSourceError{saved.error().description()});
                 } else {
                   added = true;
                 }
               });
               if (!added) return std::unexpected(MCPSourceError{"the application is stopping"});
               return *added;
             })},
        {MCPSpace::snippets,
         SnippetSpace::source([this](const auto& visit) {
           return onMain<bool>([&] {
             visit(shortcuts);
             return true;
           });
         })},
        {MCPSpace::prompts, scanner.source()},
        {MCPSpace::meetings,
         MeetingSpace::source([this] { return onMain<std::vector<Meeting>>([this] { return meetings; }); },
                              [this] { return onMain<bool>([this] { return meetingsAttendees; }); },
                              [this] { return timeZone; })},
    };
  }

  // The service, built on first use from the current spaces (a test may
  // change `sources` before that).
  std::optional<MCPService::Spaces> sources;
  std::unique_ptr<MCPService> serviceInstance;
  MCPService& service() {
    if (!serviceInstance) {
      if (!sources) sources = spaces();
      serviceInstance = std::make_unique<MCPService>(MCPService::Services{
          .connections = connections,
          .activity = activity,
          .receipts = receipts,
          .spaces = *sources,
          .meetingsEnabled = [this] { return onMain<bool>([this] { return meetingsEnabled; }); },
          .now = [this] { return tickingClock ? Date{scheduler.now().secondsSinceReferenceDate + ++ticks} : scheduler.now(); },
      });
    }
    return *serviceInstance;
  }
  int ticks = 0;

  template <class T>
  T onMain(const std::function<T()>& work) {
    std::optional<T> result;
    hop([&] { result.emplace(work()); });
    if (!result) return T{};
    return std::move(*result);
  }

  // A connection and its token, read back from the token file.
  struct Added {
    MCPConnection connection;
    std::string token;
  };
  Added addConnection(const std::string& name, std::vector<MCPSpace> granted, bool writesNotebook) {
    auto added = connections.add(name, granted, writesNotebook ? std::vector{MCPSpace::notebook} : std::vector<MCPSpace>{},
                                 scheduler.now());
    if (!added) throw std::runtime_error(added.error().description());
    std::string token = readFile(connections.tokenFilePath(added->id));
    if (!token.empty()) token.pop_back();
    return {*added, token};
  }

  // The request's bytes through respond(), the reply decoded.
  MCPRelayResponse call(const std::string& token, const std::string& tool, const Json& arguments = Json::object()) {
    Json request{{"token", token}, {"tool", tool}, {"arguments", arguments}};
    return respondTo(request.dump());
  }
  MCPRelayResponse respondTo(const std::string& bytes) {
    std::string reply = service().respond(bytes);
    auto decoded = MCPRelayResponse::decode(reply);
    if (!decoded) throw std::runtime_error("undecodable reply: " + reply);
    return *decoded;
  }

  // Activity lines published so far, newest first (runs the main queue).
  const std::vector<MCPActivityEntry>& activityLines() {
    scheduler.runUntilIdle();
    return activity.entries();
  }

  std::vector<NotebookEntry> notebookEntries() const {
    std::vector<NotebookEntry> all;
    for (const auto& [day, entries] : notebook->entries()) all.insert(all.end(), entries.begin(), entries.end());
    return all;
  }
};

// Request arguments as the service receives them.
inline MCPService::Arguments argumentsOf(const Json& object) {
  MCPService::Arguments arguments;
  for (const auto& [key, value] : object.items()) arguments.emplace(key, MCPRelayArgument::fromJson(value));
  return arguments;
}

// The exact text of an error body.
inline std::string errorBodyText(const std::string& code, const std::string& message) {
  return R"({"error":{"code":")" + code + R"(","message":")" + message + R"("}})";
}

}  // namespace wf::test
