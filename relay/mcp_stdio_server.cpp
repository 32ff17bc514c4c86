#include "relay/mcp_stdio_server.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>

#include "platform/base/json.h"
#include "shared/relay/socket_io.h"

namespace wf {

namespace {

using ordered_json = nlohmann::ordered_json;

constexpr int parseError = -32700;
constexpr int invalidRequest = -32600;
constexpr int methodNotFound = -32601;
constexpr int invalidParams = -32602;
constexpr int internalError = -32603;

// A request id is a string or a number; anything else (null included) is
// not one. Numbers keep their JSON kind so they are echoed as they came.
bool isValidId(const nlohmann::json& id) { return id.is_string() || id.is_number(); }

ordered_json toOrdered(const nlohmann::json& id) {
  switch (id.type()) {
    case nlohmann::json::value_t::string: return id.get<std::string>();
    case nlohmann::json::value_t::number_integer: return id.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: return id.get<std::uint64_t>();
    case nlohmann::json::value_t::number_float: return id.get<double>();
    default: return nullptr;
  }
}

bool isBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

std::string dumpMessage(const ordered_json& message) {
  // Invalid UTF-8 cannot come from parsed input, but a reply must never
  // throw on its way out.
  return message.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

FdLineSink::FdLineSink(int fd, std::function<void(int)> onFailure) : fd_(fd), onFailure_(std::move(onFailure)) {}

void FdLineSink::send(std::string_view message) {
  std::string line;
  line.reserve(message.size() + 1);
  line.append(message);
  line.push_back('\n');
  std::lock_guard lock(mutex_);
  if (failed_) return;
  if (!writeAll(fd_, line)) {
    failed_ = true;
    int error = errno;
    if (onFailure_) onFailure_(error);
  }
}

MCPStdioServer::MCPStdioServer(Info info, nlohmann::ordered_json tools, ToolCall toolCall, MCPLineSink& sink,
                               CallMode mode)
    : info_(std::move(info)), tools_(std::move(tools)), toolCall_(std::move(toolCall)), sink_(sink), mode_(mode) {}

MCPStdioServer::~MCPStdioServer() { waitForCalls(); }

void MCPStdioServer::handleLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (isBlank(line)) return;
  // The depth limit keeps every later walk over the message shallow.
  auto message = parseJson(line);
  if (!message) {
    replyError(nullptr, parseError, "Parse error");
    return;
  }
  handleMessage(*message);
}

void MCPStdioServer::handleMessage(nlohmann::json& message) {
  // Batches were dropped from the protocol: one error for the whole array.
  if (!message.is_object()) {
    replyError(nullptr, invalidRequest, "Invalid Request");
    return;
  }
  auto idIt = message.find("id");
  auto methodIt = message.find("method");
  const bool hasId = idIt != message.end();
  const bool idIsValid = hasId && isValidId(*idIt);
  const ordered_json id = idIsValid ? toOrdered(*idIt) : ordered_json(nullptr);

  if (methodIt == message.end()) {
    // A response from the client: we never send requests, so there is
    // nothing waiting for it.
    if (message.contains("result") || message.contains("error")) return;
    replyError(id, invalidRequest, "Invalid Request");
    return;
  }
  auto version = message.find("jsonrpc");
  auto params = message.find("params");
  const bool paramsOk = params == message.end() || params->is_object() || params->is_array();
  if (version == message.end() || *version != "2.0" || !methodIt->is_string() || (hasId && !idIsValid) ||
      !paramsOk) {
    replyError(id, invalidRequest, "Invalid Request");
    return;
  }
  if (!hasId) return;  // a notification: never answered

  const auto& method = methodIt->get_ref<const std::string&>();
  nlohmann::json noParams = nlohmann::json::object();
  nlohmann::json& p = params == message.end() ? noParams : *params;

  if (method == "initialize") {
    std::string_view chosen = supportedProtocolVersions.front();
    if (p.is_object()) {
      auto requested = p.find("protocolVersion");
      if (requested != p.end() && requested->is_string()) {
        const auto& text = requested->get_ref<const std::string&>();
        if (std::find(supportedProtocolVersions.begin(), supportedProtocolVersions.end(), text) !=
            supportedProtocolVersions.end()) {
          chosen = text;
        }
      }
    }
    ordered_json result;
    result["protocolVersion"] = std::string(chosen);
    result["capabilities"] = {{"tools", {{"listChanged", false}}}};
    result["serverInfo"] = {{"name", info_.name}, {"title", info_.title}, {"version", info_.version}};
    result["instructions"] = info_.instructions;
    reply(id, std::move(result));
  } else if (method == "ping") {
    reply(id, ordered_json::object());
  } else if (method == "tools/list") {
    reply(id, ordered_json{{"tools", tools_}});
  } else if (method == "tools/call") {
    auto name = p.is_object() ? p.find("name") : p.end();
    if (!p.is_object() || name == p.end() || !name->is_string()) {
      replyError(id, invalidParams, "Invalid params");
      return;
    }
    auto arguments = p.find("arguments");
    if (arguments != p.end() && !arguments->is_object() && !arguments->is_null()) {
      replyError(id, invalidParams, "Invalid params");
      return;
    }
    // Moved, not copied: a note's content may be large.
    startToolCall(id, name->get<std::string>(),
                  arguments == p.end() || arguments->is_null() ? nlohmann::json::object() : std::move(*arguments));
  } else {
    replyError(id, methodNotFound, "Method not found");
  }
}

void MCPStdioServer::reply(const ordered_json& id, ordered_json result) {
  ordered_json message;
  message["jsonrpc"] = "2.0";
  message["id"] = id;
  message["result"] = std::move(result);
  sink_.send(dumpMessage(message));
}

void MCPStdioServer::replyError(const ordered_json& id, int code, std::string_view text) {
  ordered_json message;
  message["jsonrpc"] = "2.0";
  message["id"] = id;
  message["error"] = {{"code", code}, {"message", std::string(text)}};
  sink_.send(dumpMessage(message));
}

void MCPStdioServer::runToolCall(const ordered_json& id, const std::string& name, const nlohmann::json& arguments) {
  MCPToolResult result;
  try {
    result = toolCall_(name, arguments);
  } catch (const std::exception&) {
    replyError(id, internalError, "Internal error");
    return;
  }
  ordered_json content = ordered_json::array();
  content.push_back({{"type", "text"}, {"text", std::move(result.text)}});
  reply(id, ordered_json{{"content", std::move(content)}, {"isError", result.isError}});
}

void MCPStdioServer::startToolCall(const ordered_json& id, std::string name, nlohmann::json arguments) {
  if (mode_ == CallMode::inlined) {
    runToolCall(id, name, arguments);
    return;
  }
  reapFinishedCalls();
  std::lock_guard lock(callsMutex_);
  try {
    // The id is copied, not moved: it is still needed when no thread starts.
    calls_.emplace_back([this, id, name = std::move(name), arguments = std::move(arguments)] {
      runToolCall(id, name, arguments);
      std::lock_guard finished(callsMutex_);
      finishedCalls_.push_back(std::this_thread::get_id());
    });
  } catch (const std::exception&) {
    replyError(id, internalError, "Internal error");
  }
}

void MCPStdioServer::reapFinishedCalls() {
  std::list<std::thread> done;
  {
    std::lock_guard lock(callsMutex_);
    for (auto it = calls_.begin(); it != calls_.end();) {
      auto next = std::next(it);
      if (std::find(finishedCalls_.begin(), finishedCalls_.end(), it->get_id()) != finishedCalls_.end()) {
        done.splice(done.end(), calls_, it);
      }
      it = next;
    }
    finishedCalls_.clear();
  }
  for (auto& thread : done) thread.join();
}

void MCPStdioServer::waitForCalls() {
  for (;;) {
    std::list<std::thread> running;
    {
      std::lock_guard lock(callsMutex_);
      if (calls_.empty()) {
        finishedCalls_.clear();
        return;
      }
      running.swap(calls_);
    }
    for (auto& thread : running) thread.join();
  }
}

std::expected<void, SystemError> MCPStdioServer::serve(int fd) {
  std::string pending;
  std::vector<char> buffer(socketReadBufferSize);
  for (;;) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      waitForCalls();
      return std::unexpected(SystemError{error});
    }
    if (n == 0) break;
    std::size_t scanFrom = pending.size();
    pending.append(buffer.data(), static_cast<std::size_t>(n));
    std::size_t lineStart = 0;
    for (std::size_t newline; (newline = pending.find('\n', scanFrom)) != std::string::npos;) {
      handleLine(std::string_view(pending).substr(lineStart, newline - lineStart));
      lineStart = newline + 1;
      scanFrom = lineStart;
    }
    pending.erase(0, lineStart);
  }
  // The last message may lack its line feed.
  handleLine(pending);
  waitForCalls();
  return {};
}

}  // namespace wf
