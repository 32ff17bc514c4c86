/*
 * Carries a request from bytes to answer and builds the JSON bodies of the answers. respond()
 * decodes and encodes, handle() turns whatever perform() returns or throws into one response and
 * one activity line, and perform() authenticates before it picks the tool's handler. The call log
 * is owned by handle() and filled in along the way, so a request refused halfway is still recorded
 * with what was known by then.
 */
#include "app/bridge/mcp_service.h"

#include <array>
#include <exception>

#include "platform/base/diagnostics.h"
#include "platform/base/json.h"
#include "platform/base/json_string.h"
#include "platform/base/text.h"
#include "platform/base/uuid.h"
#include "shared/relay/mcp_relay.h"

namespace wf {
namespace {

// Decides only which names the activity line may show; perform() compares the names itself, so a
// new tool has to be added in both places.
constexpr std::array<std::string_view, 5> knownTools = {"list_spaces", "list_files", "read_file", "create_file",
                                                          "update_file"};

std::string errorText(MCPErrorCode code, std::string message) {
  return MCPService::jsonText(MCPRelay::ErrorBody{{.code = code, .message = std::move(message)}}.toJson());
}

}  // namespace

// ---- Answer bodies ----------------------------------------------------------------

Json MCPService::SpacesResult::toJson() const {
  Json list = Json::array();
  for (const Space& space : spaces) {
    list.push_back(Json{{"space", space.space}, {"access", space.access}, {"operations", space.operations}});
  }
  return Json{{"spaces", std::move(list)}};
}

Json MCPService::FilesResult::toJson() const {
  Json list = Json::array();
  for (const File& file : files) {
    Json entry{{"name", file.name}};
    if (file.title) entry["title"] = *file.title;
    list.push_back(std::move(entry));
  }
  return Json{{"space", space}, {"files", std::move(list)}, {"at_limit", atLimit}};
}

Json MCPService::FileResult::toJson() const {
  return Json{{"space", space}, {"name", name}, {"content", content}, {"revision", revision}};
}

// The keys are written in alphabetical order because the result must equal the sorted dump of
// toJson(). A new field has to go into both, here at its sorted place.
std::string MCPService::FileResult::text() const {
  std::string out;
  // An estimate that avoids regrowth: 8000 bytes of content get 1000 more for escapes, and the 64
  // cover keys, quotes and the space's name. Heavier escaping only makes the string grow.
  out.reserve(content.size() + content.size() / 8 + name.size() + revision.size() + 64);
  out += R"({"content":)";
  appendJsonString(out, content);
  out += R"(,"name":)";
  appendJsonString(out, name);
  out += R"(,"revision":)";
  appendJsonString(out, revision);
  out += R"(,"space":)";
  appendJsonString(out, space);
  out.push_back('}');
  return out;
}

Json MCPService::CreatedResult::toJson() const {
  return Json{{"space", space}, {"name", name}, {"revision", revision}};
}

// The fingerprint is taken of this text, and receipts outlive a restart, so a change to its keys
// or shape would stop new fingerprints from matching the stored ones.
Json MCPService::Call::toJson() const {
  Json args = Json::object();
  for (const auto& [name, value] : arguments) args[name] = value.toJson();
  return Json{{"tool", tool}, {"arguments", std::move(args)}};
}

std::string MCPService::jsonText(const Json& value) {
  auto text = dumpSorted(value);
  return text ? std::move(*text) : std::string("{}");
}

// ---- The road of a request ------------------------------------------------------------

MCPService::MCPService(Services services) : services_(std::move(services)) {}

std::string MCPService::respond(std::string_view request) {
  MCPRelayResponse response;
  if (auto decoded = MCPRelayRequest::decode(request)) {
    response = handle(*decoded);
  } else {
    // Nothing is known of the caller, so nothing is recorded.
    response = {.isError = true, .text = errorText(MCPErrorCode::invalidInput, "Wrenfold couldn't read the request.")};
  }
  return response.encode();
}

MCPRelayResponse MCPService::handle(const MCPRelayRequest& request) {
  CallLog log;
  // The caller's own text is copied only when it matches a known name; "delete_file", say, is
  // logged as "unknown".
  log.tool = "unknown";
  for (std::string_view known : knownTools) {
    if (request.tool == known) log.tool = request.tool;
  }

  MCPRelayResponse answer;
  std::string result;
  // A placeholder, as the type needs a value; both the call and the catch below replace it.
  Checked<MCPRelayResponse> outcome = std::unexpected(Failure{});
  try {
    outcome = perform(request, log);
  } catch (const std::exception& error) {
    // A source that failed in a way of its own making (an exception carried
    // back from the main thread, memory running out).
    logLine("MCP request failed: " + std::string(error.what()));
    // The exception's own text goes to the diagnostics alone; the caller gets this fixed sentence.
    outcome = std::unexpected(Failure{MCPErrorCode::storageError, "Wrenfold couldn't read the space."});
  }
  if (outcome) {
    answer = std::move(*outcome);
    // A value here is not proof of success, since a response can itself be marked as an error; the
    // word left in the log then tells what happened.
    result = log.result.empty() ? "ok" : log.result;
  } else {
    answer = {.isError = true, .text = errorText(outcome.error().code, outcome.error().message)};
    result = std::string(rawValue(outcome.error().code));
  }

  // Runs for refusals too, after the work is done, so the time is that of the end of the request.
  services_.activity.record(MCPActivityEntry{
      .id = Uuid::random(),
      .time = services_.now(),
      .connection = log.connection,
      .tool = log.tool,
      .space = log.space,
      .result = std::move(result),
  });
  return answer;
}

MCPService::Checked<MCPRelayResponse> MCPService::perform(const MCPRelayRequest& request, CallLog& log) {
  const Date now = services_.now();
  std::optional<MCPConnection> connection = services_.connections.authenticate(request.token, now);
  if (!connection) {
    // Returns before the connection's name is set, so the activity line of such a request names no
    // connection.
    return std::unexpected(Failure{MCPErrorCode::unauthorized,
                                   "This connection's token isn't valid; it may have been revoked. Add a connection "
                                   "in Wrenfold Settings > Connections."});
  }
  // The name as the activity line shows it: every one of the log's lines
  // holds it, kept and saved at every request.
  log.connection = lineText(connection->name);

  // Tools are compared only after authentication, so an unknown tool with a bad token is answered
  // as unauthorized, not as invalid input.
  if (request.tool == "list_spaces") return listSpaces(request, *connection);
  if (request.tool == "list_files") return listFiles(request, *connection, log);
  if (request.tool == "read_file") return readFile(request, *connection, log);
  if (request.tool == "create_file") return createFile(request, *connection, log);
  if (request.tool == "update_file") return updateFile(request, log);
  return std::unexpected(Failure{MCPErrorCode::invalidInput, "Wrenfold has no such tool."});
}

// An unset function counts as not offered; calling an empty std::function would throw.
bool MCPService::meetingsOffered() const { return services_.meetingsEnabled && services_.meetingsEnabled(); }

}  // namespace wf
