// The tool service against arbitrary request bytes, from a relay whose token
// is valid (the corpus carries it): it must never crash, every reply must be
// a response whose text is JSON, and nothing it adds may break the notebook's
// naming rule.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_activity_log.h"
#include "app/bridge/mcp_connection_store.h"
#include "app/bridge/mcp_request_receipts.h"
#include "app/bridge/mcp_service.h"
#include "app/bridge/meeting_space_source.h"
#include "app/bridge/notebook_space_source.h"
#include "app/bridge/snippet_space_source.h"
#include "platform/base/crypto.h"
#include "platform/base/json.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"

namespace {

// The token of the corpus's requests.
const std::string corpusToken(64, '0');

// One connection that may read four spaces but write only to notebook. It stores the hash of
// corpusToken, which is what authenticate() compares, so the corpus's requests get past the token
// check and reach the tools.
std::string storedConnections() {
  wf::MCPConnection connection{
      .id = *wf::Uuid::parse("3FA94C2E-0000-4000-8000-000000000001"),
      .name = "Fuzz",
      .spaces = {wf::MCPSpace::notebook, wf::MCPSpace::snippets, wf::MCPSpace::prompts, wf::MCPSpace::meetings},
      .writeSpaces = {wf::MCPSpace::notebook},
      .created = wf::Date{},
      .lastUsed = std::nullopt,
      .tokenHash = wf::sha256Hex(corpusToken),
  };
  return *wf::MCPConnection::encodeList({connection});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Encoded once for the whole process, because this function runs for every input. The rest is
  // built afresh on each call, so no input sees what an earlier one left.
  static const std::string connections = storedConnections();
  wf::InMemoryUserDefaults defaults;
  defaults.setData(wf::MCPConnectionStore::connectionsKey, connections);
  // Serves both as the main queue and as the clock behind `now`, so the service takes its time
  // from here and not from the system.
  wf::ManualScheduler scheduler(wf::Date{800'000'000});
  // Nothing needs to exist at this path: in the store only add() and revoke() touch the tokens
  // folder, while authenticate() works from the list in memory.
  wf::MCPConnectionStore store("/nonexistent/tokens", {.defaults = defaults, .mainQueue = scheduler});
  wf::MCPActivityLog activity({.defaults = defaults, .mainQueue = scheduler});
  wf::MCPRequestReceipts receipts(defaults);

  // The notebook source below captures this by reference, so a note added by one request is there
  // for the next one and for the check at the end.
  std::vector<wf::NotebookEntry> notes;
  std::vector<wf::Shortcut> shortcuts = {
      wf::Shortcut(*wf::Uuid::parse("C0FFEE00-0000-4000-8000-000000000001"), 0, "Sig",
                   wf::ShortcutAction::insertCustomText("Best/\nAda"), true)};
  wf::Meeting meeting;
  meeting.uid = "m";
  meeting.title = "Standup";
  meeting.date = "2025-03-14";
  meeting.attendees = std::vector<std::string>{"Ada"};

  wf::MCPService service({
      .connections = store,
      .activity = activity,
      .receipts = receipts,
      .spaces =
          {
              {wf::MCPSpace::notebook,
               wf::NotebookSpace::source([&] { return notes; },
                                         [&](const wf::NotebookEntry& entry) -> wf::MCPSourceResult<bool> {
                                           // A file name already taken is answered with false and
                                           // adds nothing, so two notes never share a name.
                                           if (wf::notebookContainsFile({{"day", notes}}, wf::mcpFileName(entry))) {
                                             return false;
                                           }
                                           notes.push_back(entry);
                                           return true;
                                         })},
              {wf::MCPSpace::snippets, wf::SnippetSpace::source([&](const auto& visit) {
                 visit(shortcuts);
                 return true;
               })},
              {wf::MCPSpace::meetings, wf::MeetingSpace::source([&] { return std::vector{meeting}; },
                                                                [] { return true; },
                                                                [] { return wf::TimeZone::utc(); })},
          },
      .meetingsEnabled = [] { return true; },
      .now = [&] { return scheduler.now(); },
  });

  std::string_view request(reinterpret_cast<const char*>(data), size);
  // The same bytes are answered twice against the same state, so the second round meets whatever
  // the first left: a request that added a note now finds that note in `notes`.
  for (int round = 0; round < 2; ++round) {
    auto response = wf::MCPRelayResponse::decode(service.respond(request));
    if (!response || !wf::parseJson(response->text)) __builtin_trap();
  }
  for (const wf::NotebookEntry& note : notes) {
    // Each added note is rebuilt from its own file name and text. A refusal means the notebook
    // holds a note under a name its own rule would not accept.
    if (!wf::newNotebookEntry(wf::mcpFileName(note), note.text, "Fuzz")) __builtin_trap();
  }
  // Runs what is still on the main queue while the store and the log it may refer to are alive.
  scheduler.runUntilIdle();
  return 0;
}
