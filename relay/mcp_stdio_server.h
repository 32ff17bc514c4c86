#pragma once
// A small MCP server over JSON-RPC 2.0: one JSON message per line in, one
// per line out. It answers the lifecycle and tool methods itself and hands
// each tool call to a callback; replies are written whole, one at a time.
//
// serve() runs a few threads that take turns at reading: the thread that
// reads a line answers it; for a tool call it passes reading on, so calls
// run at the same time, at most `maximumCallsInFlight` of them (then input
// waits until one finishes). A call that watches the input (WatchingToolCall)
// keeps it and passes reading on only once input arrives while it waits, so
// a lone call wakes no other thread; any other call passes reading on before
// it starts. Every other line is answered before the next one is read, so
// those replies keep the order of their requests. No thread is started per
// call, and every call is run by the thread that read it.
#include <cstddef>
#include <array>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/error.h"
#include "relay/mcp_input_watch.h"

namespace wf {

struct MCPToolResult {
  std::string text;
  bool isError = false;
  // True when `text` is already a JSON string literal (quotes and escapes
  // included), as the application's answer carried it: it is copied into
  // the reply as it is instead of being decoded and written again.
  bool textIsLiteral = false;
  friend bool operator==(const MCPToolResult&, const MCPToolResult&) = default;
};

// Where replies go: one complete message per call, without the line feed.
// Called from several threads at once.
class MCPLineSink {
 public:
  virtual ~MCPLineSink() = default;
  virtual void send(std::string_view message) = 0;
};

// Writes each message and its line feed to a descriptor straight away (no
// buffering), one message at a time. After the first failed write (the
// client went away) further messages are dropped and `onFailure` is told
// once.
class FdLineSink : public MCPLineSink {
 public:
  explicit FdLineSink(int fd, std::function<void(int error)> onFailure = {});
  void send(std::string_view message) override;

 private:
  int fd_;
  std::function<void(int)> onFailure_;
  std::mutex mutex_;
  bool failed_ = false;
};

class MCPStdioServer {
 public:
  struct Info {
    std::string name;
    std::string title;
    std::string version;
    std::string instructions;
  };
  // name as called; arguments always an object (empty when none were given).
  using ToolCall = std::function<MCPToolResult(const std::string& name, const nlohmann::json& arguments)>;
  // A tool call whose waits also wake for `input` (unless its fd() is -1)
  // and then call input.handOn() before waiting on.
  using WatchingToolCall =
      std::function<MCPToolResult(const std::string& name, const nlohmann::json& arguments, MCPInputWatch& input)>;

  // Newest first; a client asking for another version is offered the first.
  static constexpr std::array<std::string_view, 4> supportedProtocolVersions = {
      "2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};
  // The longest line read; a longer one is answered "Invalid Request" and
  // skipped without being kept.
  static constexpr std::size_t lineLimit = 8 * 1024 * 1024;
  static constexpr std::size_t defaultMaximumCallsInFlight = 8;

  MCPStdioServer(Info info, nlohmann::ordered_json tools, ToolCall toolCall, MCPLineSink& sink);
  MCPStdioServer(Info info, nlohmann::ordered_json tools, WatchingToolCall toolCall, MCPLineSink& sink);
  MCPStdioServer(const MCPStdioServer&) = delete;
  MCPStdioServer& operator=(const MCPStdioServer&) = delete;

  // Handles one line of input (without its line feed; a trailing carriage
  // return and blank lines are tolerated), a tool call included, before it
  // returns.
  void handleLine(std::string_view line);

  // Reads lines from `fd` until the end of input and answers them (see the
  // header comment), then waits for the calls still running. Fails only
  // when reading fails.
  std::expected<void, SystemError> serve(int fd, std::size_t maximumCallsInFlight = defaultMaximumCallsInFlight);

 private:
  MCPStdioServer(Info info, nlohmann::ordered_json tools, WatchingToolCall toolCall, bool callsWatchInput,
                 MCPLineSink& sink);

  struct PendingCall {
    // The request's id as JSON text, echoed exactly.
    std::string id;
    std::string name;
    nlohmann::json arguments;
  };

  // Answers the line at once, or gives the tool call it asks for.
  std::optional<PendingCall> dispatch(std::string_view line);
  void runToolCall(const PendingCall& call, MCPInputWatch& input);
  void reply(std::string_view id, std::string_view result);
  void replyError(std::string_view id, int code, std::string_view message);

  Info info_;
  // "{"tools":[...]}", written once.
  std::string toolsResult_;
  WatchingToolCall toolCall_;
  bool callsWatchInput_;
  MCPLineSink& sink_;
};

}  // namespace wf
