#include "relay/mcp_stdio_server.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/json_string.h"
#include "platform/base/work_meter.h"
#include "shared/relay/socket_io.h"

namespace wf {

namespace {

using ordered_json = nlohmann::ordered_json;

constexpr int parseError = -32700;
constexpr int invalidRequest = -32600;
constexpr int methodNotFound = -32601;
constexpr int invalidParams = -32602;
constexpr int internalError = -32603;

constexpr std::string_view noId = "null";

bool isBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

std::string dumpValue(const ordered_json& value) {
  // Invalid UTF-8 cannot come from parsed input, but a reply must never
  // throw on its way out.
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Finds how the top-level "id" was written when it is a number that the
// parsed document holds only approximately (beyond 64 bits, or with a
// fraction): the reader hands such numbers over with their text.
class IdNumberText {
 public:
  using json = nlohmann::json;
  std::string text;

  bool null() { return value(""); }
  bool boolean(bool) { return value(""); }
  bool number_integer(json::number_integer_t) { return value(""); }
  bool number_unsigned(json::number_unsigned_t) { return value(""); }
  bool number_float(json::number_float_t, const std::string& written) { return value(written); }
  bool string(std::string&) { return value(""); }
  bool binary(json::binary_t&) { return value(""); }
  bool start_object(std::size_t) {
    value("");
    ++depth_;
    return true;
  }
  bool key(std::string& name) {
    if (depth_ == 1) atId_ = name == "id";
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    value("");
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  // A later "id" member replaces an earlier one, as in the parsed document.
  bool value(std::string_view written) {
    if (depth_ == 1 && atId_) text = written;
    return true;
  }
  int depth_ = 0;
  bool atId_ = false;
};

// The id as JSON text to echo, or none when the message has no valid id (a
// string or a number; null and everything else is not one).
std::optional<std::string> idText(const nlohmann::json& id, std::string_view line) {
  if (id.is_string()) return jsonStringLiteral(id.get_ref<const std::string&>());
  if (id.is_number_integer()) return id.dump();
  if (id.is_number_float()) {
    IdNumberText finder;
    if (nlohmann::json::sax_parse(line, &finder) && !finder.text.empty()) return finder.text;
    return id.dump();
  }
  return std::nullopt;
}

// Lines from a descriptor, each at most lineLimit bytes; a longer one is
// reported once and its bytes are dropped as they arrive. Lines are taken
// from the buffer by moving an offset; what they leave goes once, before
// the next read, so reading costs what was read however short the lines.
class LineReader {
 public:
  enum class Outcome { line, tooLong, end, failed };

  explicit LineReader(int fd) : fd_(fd), buffer_(socketReadBufferSize) {}

  Outcome next(std::string& line) {
    for (;;) {
      if (auto newline = pending_.find('\n', scanFrom_); newline != std::string::npos) {
        const std::size_t begin = consumed_;
        consumed_ = newline + 1;
        scanFrom_ = consumed_;
        if (discarding_) {
          discarding_ = false;
          continue;
        }
        const bool fits = newline - begin <= MCPStdioServer::lineLimit;
        if (fits) line.assign(pending_, begin, newline - begin);
        return fits ? Outcome::line : Outcome::tooLong;
      }
      if (discarding_) {
        clear();
      } else if (pending_.size() - consumed_ > MCPStdioServer::lineLimit) {
        clear();
        discarding_ = true;
        return Outcome::tooLong;
      } else if (consumed_ > 0) {
        WorkMeter::report(pending_.size() - consumed_);
        pending_.erase(0, consumed_);
        consumed_ = 0;
      }
      scanFrom_ = pending_.size();
      ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno;
        return Outcome::failed;
      }
      if (n == 0) {
        // The last message may lack its line feed.
        if (discarding_ || pending_.empty()) return Outcome::end;
        line = std::move(pending_);
        clear();
        return Outcome::line;
      }
      pending_.append(buffer_.data(), static_cast<std::size_t>(n));
    }
  }

  // Bytes read but not yet returned as lines: input that watching the
  // descriptor would not see.
  bool holdsInput() const { return pending_.size() > consumed_; }

  int error = 0;

 private:
  void clear() {
    pending_.clear();
    consumed_ = 0;
    scanFrom_ = 0;
  }

  int fd_;
  std::vector<char> buffer_;
  // From consumed_ on: the start of the next line.
  std::string pending_;
  std::size_t consumed_ = 0;
  std::size_t scanFrom_ = 0;
  bool discarding_ = false;
};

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

MCPStdioServer::MCPStdioServer(Info info, nlohmann::ordered_json tools, ToolCall toolCall, MCPLineSink& sink)
    : MCPStdioServer(std::move(info), std::move(tools),
                     [toolCall = std::move(toolCall)](const std::string& name, const nlohmann::json& arguments,
                                                      MCPInputWatch&) { return toolCall(name, arguments); },
                     false, sink) {}

MCPStdioServer::MCPStdioServer(Info info, nlohmann::ordered_json tools, WatchingToolCall toolCall, MCPLineSink& sink)
    : MCPStdioServer(std::move(info), std::move(tools), std::move(toolCall), true, sink) {}

MCPStdioServer::MCPStdioServer(Info info, nlohmann::ordered_json tools, WatchingToolCall toolCall,
                               bool callsWatchInput, MCPLineSink& sink)
    : info_(std::move(info)),
      toolsResult_(dumpValue(ordered_json{{"tools", std::move(tools)}})),
      toolCall_(std::move(toolCall)),
      callsWatchInput_(callsWatchInput),
      sink_(sink) {}

void MCPStdioServer::handleLine(std::string_view line) {
  if (auto call = dispatch(line)) {
    MCPInputWatch nothingToWatch(-1, {});
    runToolCall(*call, nothingToWatch);
  }
}

std::optional<MCPStdioServer::PendingCall> MCPStdioServer::dispatch(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (isBlank(line)) return std::nullopt;
  // The depth limit keeps every later walk over the message shallow.
  auto parsed = parseJson(line);
  if (!parsed) {
    replyError(noId, parseError, "Parse error");
    return std::nullopt;
  }
  nlohmann::json& message = *parsed;
  // Batches were dropped from the protocol: one error for the whole array.
  if (!message.is_object()) {
    replyError(noId, invalidRequest, "Invalid Request");
    return std::nullopt;
  }
  auto idIt = message.find("id");
  auto methodIt = message.find("method");
  const bool hasId = idIt != message.end();
  const std::optional<std::string> id = hasId ? idText(*idIt, line) : std::nullopt;
  const std::string_view echoed = id ? std::string_view(*id) : noId;

  if (methodIt == message.end()) {
    // A response from the client: we never send requests, so there is
    // nothing waiting for it.
    if (message.contains("result") || message.contains("error")) return std::nullopt;
    replyError(echoed, invalidRequest, "Invalid Request");
    return std::nullopt;
  }
  auto version = message.find("jsonrpc");
  auto params = message.find("params");
  const bool paramsOk = params == message.end() || params->is_object() || params->is_array();
  if (version == message.end() || *version != "2.0" || !methodIt->is_string() || (hasId && !id) || !paramsOk) {
    replyError(echoed, invalidRequest, "Invalid Request");
    return std::nullopt;
  }
  if (!hasId) return std::nullopt;  // a notification: never answered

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
    reply(*id, dumpValue(result));
  } else if (method == "ping") {
    reply(*id, "{}");
  } else if (method == "tools/list") {
    reply(*id, toolsResult_);
  } else if (method == "tools/call") {
    auto name = p.is_object() ? p.find("name") : p.end();
    if (!p.is_object() || name == p.end() || !name->is_string()) {
      replyError(*id, invalidParams, "Invalid params");
      return std::nullopt;
    }
    auto arguments = p.find("arguments");
    if (arguments != p.end() && !arguments->is_object() && !arguments->is_null()) {
      replyError(*id, invalidParams, "Invalid params");
      return std::nullopt;
    }
    // Moved, not copied: a note's content may be large.
    return PendingCall{
        .id = *id,
        .name = std::move(name->get_ref<std::string&>()),
        .arguments =
            arguments == p.end() || arguments->is_null() ? nlohmann::json::object() : std::move(*arguments),
    };
  } else {
    replyError(*id, methodNotFound, "Method not found");
  }
  return std::nullopt;
}

void MCPStdioServer::reply(std::string_view id, std::string_view result) {
  std::string message;
  message.reserve(id.size() + result.size() + 40);
  message += R"({"jsonrpc":"2.0","id":)";
  message += id;
  message += R"(,"result":)";
  message += result;
  message += '}';
  sink_.send(message);
}

void MCPStdioServer::replyError(std::string_view id, int code, std::string_view text) {
  std::string message = R"({"jsonrpc":"2.0","id":)";
  message += id;
  message += R"(,"error":{"code":)" + std::to_string(code) + R"(,"message":)";
  appendJsonString(message, text);
  message += "}}";
  sink_.send(message);
}

void MCPStdioServer::runToolCall(const PendingCall& call, MCPInputWatch& input) {
  MCPToolResult result;
  try {
    result = toolCall_(call.name, call.arguments, input);
  } catch (const std::exception&) {
    replyError(call.id, internalError, "Internal error");
    return;
  }
  std::string body;
  body.reserve(result.text.size() + 64);
  body += R"({"content":[{"type":"text","text":)";
  if (result.textIsLiteral) {
    body += result.text;
  } else {
    appendJsonString(body, result.text);
  }
  body += result.isError ? R"(}],"isError":true})" : R"(}],"isError":false})";
  reply(call.id, body);
}

std::expected<void, SystemError> MCPStdioServer::serve(int fd, std::size_t maximumCallsInFlight) {
  LineReader reader(fd);
  std::mutex mutex;
  std::condition_variable turn;
  bool reading = false;  // a thread holds the reader
  bool finished = false;
  std::size_t waiting = 0;  // threads waiting for their turn to read
  std::vector<std::thread> helpers;
  const std::size_t threadLimit = std::max<std::size_t>(maximumCallsInFlight, 1);
  std::function<void()> work;

  // Lets the next thread read: a waiting one, or a new one while fewer than
  // the limit exist (else input waits until a call is done).
  auto handOnReading = [&] {
    bool startHelper = false;
    {
      std::lock_guard lock(mutex);
      reading = false;
      startHelper = waiting == 0 && helpers.size() + 1 < threadLimit;
      if (startHelper) {
        try {
          helpers.emplace_back([&work] { work(); });
        } catch (const std::system_error&) {
          // No thread to be had: input waits until this call is done.
        }
      }
    }
    if (!startHelper) turn.notify_one();
  };

  // Each thread: wait for the turn to read, read lines and answer them until
  // one is a tool call, run it (handing reading on first, or once input
  // arrives when the call watches it), and read on if it still holds the
  // input, else queue up again.
  work = [&] {
    std::string line;
    bool holdsReader = false;
    for (;;) {
      if (!holdsReader) {
        std::unique_lock lock(mutex);
        ++waiting;
        turn.wait(lock, [&] { return !reading || finished; });
        --waiting;
        if (finished) return;
        reading = true;
        holdsReader = true;
      }
      std::optional<PendingCall> call;
      while (!call) {
        LineReader::Outcome outcome = reader.next(line);
        if (outcome == LineReader::Outcome::end || outcome == LineReader::Outcome::failed) {
          {
            std::lock_guard lock(mutex);
            finished = true;
          }
          turn.notify_all();
          return;
        }
        if (outcome == LineReader::Outcome::tooLong) {
          replyError(noId, invalidRequest, "Invalid Request");
          continue;
        }
        call = dispatch(line);
      }
      MCPInputWatch input(fd, handOnReading);
      // A line already read is input no watch would see: the next thread
      // takes it at once.
      if (!callsWatchInput_ || reader.holdsInput()) input.handOn();
      runToolCall(*call, input);
      holdsReader = !input.handedOn();
    }
  };

  work();
  // No helper is started once reading has finished.
  for (std::thread& helper : helpers) helper.join();
  if (reader.error != 0) return std::unexpected(SystemError{reader.error});
  return {};
}

}  // namespace wf
