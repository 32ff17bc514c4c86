#pragma once
// A small MCP server over JSON-RPC 2.0: one JSON message per line in, one
// per line out. It answers the lifecycle and tool methods itself and hands
// each tool call to a callback, on a thread of its own so that calls run at
// the same time; replies are written whole, one at a time.
#include <array>
#include <condition_variable>
#include <expected>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/error.h"

namespace wf {

struct MCPToolResult {
  std::string text;
  bool isError = false;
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
  // `concurrent` runs each tool call on its own thread; `inlined` runs it
  // inside handleLine (deterministic, for tests and fuzzing).
  enum class CallMode { concurrent, inlined };

  // Newest first; a client asking for another version is offered the first.
  static constexpr std::array<std::string_view, 4> supportedProtocolVersions = {
      "2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};

  MCPStdioServer(Info info, nlohmann::ordered_json tools, ToolCall toolCall, MCPLineSink& sink,
                 CallMode mode = CallMode::concurrent);
  // Waits for the calls still running.
  ~MCPStdioServer();
  MCPStdioServer(const MCPStdioServer&) = delete;
  MCPStdioServer& operator=(const MCPStdioServer&) = delete;

  // Handles one line of input (without its line feed; a trailing carriage
  // return and blank lines are tolerated).
  void handleLine(std::string_view line);

  // Blocks until every tool call started so far has replied.
  void waitForCalls();

  // Reads lines from `fd` until the end of input, then waits for the calls
  // still running. Fails only when reading fails.
  std::expected<void, SystemError> serve(int fd);

 private:
  void handleMessage(nlohmann::json& message);
  void reply(const nlohmann::ordered_json& id, nlohmann::ordered_json result);
  void replyError(const nlohmann::ordered_json& id, int code, std::string_view message);
  void startToolCall(const nlohmann::ordered_json& id, std::string name, nlohmann::json arguments);
  void runToolCall(const nlohmann::ordered_json& id, const std::string& name, const nlohmann::json& arguments);
  void reapFinishedCalls();

  Info info_;
  nlohmann::ordered_json tools_;
  ToolCall toolCall_;
  MCPLineSink& sink_;
  CallMode mode_;

  std::mutex callsMutex_;
  std::list<std::thread> calls_;
  std::vector<std::thread::id> finishedCalls_;
};

}  // namespace wf
