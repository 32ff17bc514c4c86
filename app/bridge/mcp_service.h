#pragma once
// The tool service: turns the bytes of one relay request into the bytes of
// one relay response. It decodes the request, authenticates its token,
// dispatches on the tool name, runs that tool's checks in a fixed order (the
// first failing check decides the code and the sentence the assistant sees),
// asks the space's source, and records one activity line per decoded
// request. Adding a note goes through a request-identifier receipt, so a
// repeated "create_file" replays its first answer instead of adding twice.
//
// Every answer and error body, and the fingerprint of a "create_file" call,
// is JSON with keys sorted at every level and "/" not escaped.
//
// respond() runs on the socket server's thread, one request at a time, so
// the service needs no lock: the stores guard themselves, and whatever reads
// application state (the sources, the meetings switch) hops to the main
// thread on its own.
#include <cstddef>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bridge/mcp_activity_log.h"
#include "app/bridge/mcp_connection.h"
#include "app/bridge/mcp_connection_store.h"
#include "app/bridge/mcp_request_receipts.h"
#include "app/bridge/mcp_space.h"
#include "app/bridge/mcp_space_source.h"
#include "platform/base/date.h"
#include "platform/base/json_fwd.h"
#include "shared/relay/mcp_error_code.h"
#include "shared/relay/mcp_relay_argument.h"
#include "shared/relay/mcp_relay_request.h"
#include "shared/relay/mcp_relay_response.h"

namespace wf {

class MCPService final {
 public:
  // The largest file that is read or added, and the largest added content.
  static constexpr std::size_t fileLimit = 262144;
  // The most names one listing holds.
  static constexpr std::size_t listingLimit = 200;

  using Spaces = std::map<MCPSpace, MCPSpaceSource>;
  using Arguments = std::map<std::string, MCPRelayArgument>;

  struct Services {
    MCPConnectionStore& connections;
    MCPActivityLog& activity;
    // Of "create_file" calls.
    MCPRequestReceipts& receipts;
    // One source per space.
    Spaces spaces;
    // Whether the meetings space is offered at all (read on the main thread).
    std::function<bool()> meetingsEnabled;
    std::function<Date()> now;
  };

  // A refused request: its stable code and the sentence for the person using
  // the assistant.
  struct Failure {
    MCPErrorCode code = MCPErrorCode::storageError;
    std::string message;
    friend bool operator==(const Failure&, const Failure&) = default;
  };
  template <class T>
  using Checked = std::expected<T, Failure>;

  // Follows one request through the service and becomes its activity line.
  struct CallLog {
    // The authenticated connection's name.
    std::optional<std::string> connection;
    // One of the five known tool names, or "unknown".
    std::string tool;
    // Set as soon as a "space" argument names a space, even when a later
    // check refuses the request.
    std::optional<MCPSpace> space;
    // The result word a "create_file" call settled on; empty for others.
    std::string result;
  };

  // ---- Answer bodies ----

  struct SpacesResult {
    struct Space {
      std::string space;
      // "read" or "write".
      std::string access;
      std::vector<std::string> operations;
    };
    std::vector<Space> spaces;
    Json toJson() const;
  };

  struct FilesResult {
    struct File {
      std::string name;
      // No "title" key when none.
      std::optional<std::string> title;
    };
    std::string space;
    std::vector<File> files;
    // Key "at_limit": true once there are 200 names or more.
    bool atLimit = false;
    Json toJson() const;
  };

  struct FileResult {
    std::string space;
    std::string name;
    std::string content;
    std::string revision;
    Json toJson() const;
    // jsonText(toJson()), written directly: the content is escaped once,
    // without a document built around it.
    std::string text() const;
  };

  struct CreatedResult {
    std::string space;
    std::string name;
    std::string revision;
    Json toJson() const;
  };

  // What a "create_file" call's fingerprint is taken of.
  struct Call {
    std::string tool;
    // Without "request_id"; strings as JSON strings, other values as null.
    Arguments arguments;
    Json toJson() const;
  };

  explicit MCPService(Services services);
  MCPService(const MCPService&) = delete;
  MCPService& operator=(const MCPService&) = delete;

  // Request bytes in, response bytes out. A request that does not decode is
  // answered invalid_input and leaves no activity line. Never fails; the
  // reply is empty only when the response cannot be written.
  std::string respond(std::string_view request);

  // Runs the request and records its activity line.
  MCPRelayResponse handle(const MCPRelayRequest& request);

  // Authenticates and dispatches; `log` is filled in on the way. A source's
  // own failure arrives as storage_error "Wrenfold couldn't read the space."
  Checked<MCPRelayResponse> perform(const MCPRelayRequest& request, CallLog& log);

  // ---- The checks the handlers share ----

  // Every argument name must be one of `allowed`; values are not looked at.
  static Checked<void> checkArguments(const Arguments& arguments, std::span<const std::string_view> allowed);
  // The granted, offered space named by "space", and its source.
  Checked<std::pair<MCPSpace, const MCPSpaceSource*>> spaceArgument(const Arguments& arguments,
                                                                    const MCPConnection& connection,
                                                                    CallLog& log) const;
  // "name" as a listable file name.
  static Checked<std::string> nameArgument(const Arguments& arguments);

  // 4 to 255 bytes of UTF-8, ending in ".md", not hidden, no unsafe character.
  static bool isListableName(std::string_view name);
  // A "/", a backslash or a control character (general category Cc).
  static bool hasUnsafeCharacter(std::string_view name);
  // 16 to 80 ASCII letters, digits, "_" or "-".
  static bool isValidRequestID(std::string_view text);
  // SHA-256 of the bytes, 64 lower-case hexadecimal digits.
  static std::string revision(std::string_view bytes);
  // SHA-256 of the JSON text of the call without its "request_id": neither
  // the order of the arguments nor the request identifier changes it.
  static std::string requestFingerprint(std::string_view tool, const Arguments& arguments);

  // Keys sorted at every level, "/" not escaped, invalid UTF-8 replaced;
  // "{}" when the value cannot be written.
  static std::string jsonText(const Json& value);

 private:
  Checked<MCPRelayResponse> listSpaces(const MCPRelayRequest& request, const MCPConnection& connection);
  Checked<MCPRelayResponse> listFiles(const MCPRelayRequest& request, const MCPConnection& connection,
                                      CallLog& log);
  Checked<MCPRelayResponse> readFile(const MCPRelayRequest& request, const MCPConnection& connection,
                                     CallLog& log);
  Checked<MCPRelayResponse> createFile(const MCPRelayRequest& request, const MCPConnection& connection,
                                       CallLog& log);
  Checked<MCPRelayResponse> updateFile(const MCPRelayRequest& request, CallLog& log);

  // After the checks: the receipt, then the add or a replay.
  Checked<MCPRelayResponse> addWithReceipt(const MCPRelayRequest& request, const MCPConnection& connection,
                                           const std::string& name, const std::string& requestID,
                                           const MCPNewItem& item, CallLog& log);

  bool meetingsOffered() const;

  Services services_;
};

}  // namespace wf
