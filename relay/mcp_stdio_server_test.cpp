#include "relay/mcp_stdio_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/work_meter.h"
#include "shared/relay/socket_io.h"

namespace wf {
namespace {

class CollectingSink : public MCPLineSink {
 public:
  void send(std::string_view message) override {
    {
      std::lock_guard lock(mutex_);
      messages_.emplace_back(message);
    }
    sent_.notify_all();
  }
  // Whether `count` messages came within a generous bound.
  bool waitForMessages(std::size_t count) {
    std::unique_lock lock(mutex_);
    return sent_.wait_for(lock, std::chrono::seconds(60), [&] { return messages_.size() >= count; });
  }
  std::vector<Json> messages() const {
    std::lock_guard lock(mutex_);
    std::vector<Json> parsed;
    for (const auto& m : messages_) parsed.push_back(Json::parse(m));
    return parsed;
  }
  std::vector<std::string> raw() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable sent_;
  std::vector<std::string> messages_;
};

const MCPStdioServer::Info info{.name = "n", .title = "T", .version = "1.2.3", .instructions = "Be brief."};

struct Call {
  std::string name;
  Json arguments;
};

// A server whose tool calls run inline and echo back what they were given.
struct Fixture {
  CollectingSink sink;
  std::vector<Call> calls;
  MCPStdioServer server{info, OrderedJson::array({{{"name", "t"}}}),
                        [this](const std::string& name, const Json& arguments) {
                          calls.push_back({name, arguments});
                          if (name == "throws") throw std::runtime_error("boom");
                          return MCPToolResult{.text = "answer to " + name, .isError = name == "fails"};
                        },
                        sink};
};

Json error(const Json& id, int code, const char* message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}
Json result(const Json& id, Json value) { return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(value)}}; }

TEST(MCPStdioServer, AnswersEachKindOfLine) {
  struct Case {
    const char* name;
    std::string line;
    std::optional<Json> reply;  // none: nothing is written
  };
  const std::vector<Case> cases = {
      {"malformed JSON", R"({"jsonrpc":"2.0","id":1,"method":"ping")", error(nullptr, -32700, "Parse error")},
      {"batch", R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", error(nullptr, -32600, "Invalid Request")},
      {"empty batch", "[]", error(nullptr, -32600, "Invalid Request")},
      {"not an object", "42", error(nullptr, -32600, "Invalid Request")},
      {"unknown method", R"({"jsonrpc":"2.0","id":3,"method":"server/discover"})",
       error(3, -32601, "Method not found")},
      {"string id", R"({"jsonrpc":"2.0","id":"a-1","method":"ping"})", result("a-1", Json::object())},
      {"number id", R"({"jsonrpc":"2.0","id":7,"method":"ping"})", result(7, Json::object())},
      {"large number id", R"({"jsonrpc":"2.0","id":18446744073709551615,"method":"ping"})",
       result(18446744073709551615ull, Json::object())},
      {"fractional id", R"({"jsonrpc":"2.0","id":7.5,"method":"ping"})", result(7.5, Json::object())},
      {"negative id", R"({"jsonrpc":"2.0","id":-2,"method":"ping","params":{}})", result(-2, Json::object())},
      {"carriage return", "{\"jsonrpc\":\"2.0\",\"id\":8,\"method\":\"ping\"}\r", result(8, Json::object())},
      {"notification", R"({"jsonrpc":"2.0","method":"notifications/initialized"})", std::nullopt},
      {"unknown notification", R"({"jsonrpc":"2.0","method":"server/discover"})", std::nullopt},
      {"response from the client", R"({"jsonrpc":"2.0","id":4,"result":{}})", std::nullopt},
      {"blank line", "  ", std::nullopt},
      {"no jsonrpc member", R"({"id":5,"method":"ping"})", error(5, -32600, "Invalid Request")},
      {"method not a string", R"({"jsonrpc":"2.0","id":5,"method":1})", error(5, -32600, "Invalid Request")},
      {"null id", R"({"jsonrpc":"2.0","id":null,"method":"ping"})", error(nullptr, -32600, "Invalid Request")},
      {"object id", R"({"jsonrpc":"2.0","id":{"a":1},"method":"ping"})", error(nullptr, -32600, "Invalid Request")},
      {"params not structured", R"({"jsonrpc":"2.0","id":6,"method":"ping","params":"x"})",
       error(6, -32600, "Invalid Request")},
      {"tool call without a name", R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{}})",
       error(9, -32602, "Invalid params")},
      {"tool call with array arguments",
       R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"t","arguments":[1]}})",
       error(9, -32602, "Invalid params")},
      {"tool list", R"({"jsonrpc":"2.0","id":10,"method":"tools/list","params":{"cursor":"c"}})",
       result(10, {{"tools", Json::array({{{"name", "t"}}})}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.server.handleLine(c.line);
    auto messages = f.sink.messages();
    if (c.reply) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], *c.reply);
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

TEST(MCPStdioServer, InitializeNegotiatesTheProtocolVersion) {
  struct Case {
    const char* requested;  // nullptr: none given
    const char* offered;
  };
  const Case cases[] = {
      {"2025-11-25", "2025-11-25"}, {"2025-06-18", "2025-06-18"}, {"2025-03-26", "2025-03-26"},
      {"2024-11-05", "2024-11-05"}, {"2024-10-07", "2025-11-25"}, {"2099-01-01", "2025-11-25"},
      {nullptr, "2025-11-25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested ? c.requested : "none");
    Fixture f;
    Json params = {{"capabilities", Json::object()}, {"clientInfo", {{"name", "c"}, {"version", "1"}}}};
    if (c.requested) params["protocolVersion"] = c.requested;
    f.server.handleLine(Json{{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", params}}.dump());
    auto messages = f.sink.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], result(0, {{"protocolVersion", c.offered},
                                      {"capabilities", {{"tools", {{"listChanged", false}}}}},
                                      {"serverInfo", {{"name", "n"}, {"title", "T"}, {"version", "1.2.3"}}},
                                      {"instructions", "Be brief."}}));
  }
}

TEST(MCPStdioServer, ToolCallsGetTheirNameAndArgumentsAndAnswerWithText) {
  Fixture f;
  f.server.handleLine(
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"read_file","arguments":{"space":"x","n":2}}})");
  f.server.handleLine(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_spaces"}})");
  f.server.handleLine(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"fails","arguments":null}})");
  f.server.handleLine(R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"throws"}})");
  ASSERT_EQ(f.calls.size(), 4u);
  EXPECT_EQ(f.calls[0].name, "read_file");
  EXPECT_EQ(f.calls[0].arguments, Json::parse(R"({"space":"x","n":2})"));
  EXPECT_EQ(f.calls[1].arguments, Json::object());
  EXPECT_EQ(f.calls[2].arguments, Json::object());
  auto text = [](const char* t) { return Json::array({{{"type", "text"}, {"text", t}}}); };
  EXPECT_EQ(f.sink.messages(), (std::vector<Json>{
                                   result(1, {{"content", text("answer to read_file")}, {"isError", false}}),
                                   result(2, {{"content", text("answer to list_spaces")}, {"isError", false}}),
                                   result(3, {{"content", text("answer to fails")}, {"isError", true}}),
                                   error(4, -32603, "Internal error"),
                               }));
  // isError is written even when false.
  EXPECT_NE(f.sink.raw()[0].find(R"("isError":false)"), std::string::npos);
}

// Ids are echoed as they were written, also numbers no double holds exactly.
TEST(MCPStdioServer, EchoesEveryNumberIdExactly) {
  const char* ids[] = {"9007199254740993", "-9007199254740993", "9223372036854775807", "-9223372036854775808",
                       "18446744073709551615", "18446744073709551616", "123456789012345678901234567890",
                       "-123456789012345678901234567890", "1.5", "1E2"};
  for (const char* id : ids) {
    SCOPED_TRACE(id);
    Fixture f;
    f.server.handleLine(std::string(R"({"jsonrpc":"2.0","method":"ping","id":)") + id + "}");
    f.server.handleLine(std::string(R"({"jsonrpc":"2.0","id":)") + id + R"(,"method":"tools/call","params":{"name":"t"}})");
    auto raw = f.sink.raw();
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[0], std::string(R"({"jsonrpc":"2.0","id":)") + id + R"(,"result":{}})");
    EXPECT_TRUE(raw[1].starts_with(std::string(R"({"jsonrpc":"2.0","id":)") + id + ",")) << raw[1];
  }
}

// A line is read line by line from standard input: a pipe written by a test.
struct Input {
  UniqueFd readEnd, writeEnd;
  Input() {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
  }
};

TEST(MCPStdioServer, ToolCallsRunAtTheSameTime) {
  Input input;
  CollectingSink sink;
  std::promise<void> secondStarted;
  auto second = secondStarted.get_future();
  MCPStdioServer server(
      info, OrderedJson::array(),
      [&](const std::string& name, const Json&) {
        if (name == "second") {
          secondStarted.set_value();
          return MCPToolResult{.text = "second", .isError = false};
        }
        // The first call sees the second start only when calls overlap; the
        // bound merely keeps a serial server from hanging the test.
        bool overlapped = second.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        return MCPToolResult{.text = overlapped ? "overlapped" : "alone", .isError = false};
      },
      sink);
  ASSERT_TRUE(writeAll(input.writeEnd.get(),
                       "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"first\"}}\n"
                       "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":\"second\"}}\n"));
  input.writeEnd.reset();
  ASSERT_TRUE(server.serve(input.readEnd.get()).has_value());
  auto messages = sink.messages();
  ASSERT_EQ(messages.size(), 2u);
  const Json& first = messages[0]["id"] == 1 ? messages[0] : messages[1];
  const Json& other = messages[0]["id"] == 1 ? messages[1] : messages[0];
  EXPECT_EQ(other["id"], 2);
  EXPECT_NE(first.dump().find("overlapped"), std::string::npos) << first.dump();
}

// Waits, as the relay's calls wait for the application, until `done` can be
// read, handing reading on once input arrives. False when the generous
// bound passes first (a server that never lets the other call run).
bool waitWatchingInput(MCPInputWatch& input, int done) {
  for (;;) {
    pollfd watched[2] = {{.fd = done, .events = POLLIN, .revents = 0},
                         {.fd = input.fd(), .events = POLLIN, .revents = 0}};
    int ready = ::poll(watched, input.fd() < 0 ? 1 : 2, 60'000);
    if (ready <= 0) return false;
    if (watched[0].revents != 0) return true;
    input.handOn();
  }
}

// A call that watches the input keeps it: calls sent one after another are
// all run by the thread that serves, none is handed to another thread.
TEST(MCPStdioServer, AWatchingCallSentAloneRunsWithoutWakingAnotherThread) {
  Input input;
  CollectingSink sink;
  std::mutex mutex;
  std::vector<std::thread::id> callThreads;
  std::vector<bool> handedOn;
  MCPStdioServer server(
      info, OrderedJson::array(),
      [&](const std::string&, const Json&, MCPInputWatch& watch) {
        std::lock_guard lock(mutex);
        callThreads.push_back(std::this_thread::get_id());
        handedOn.push_back(watch.handedOn());
        return MCPToolResult{.text = "done", .isError = false};
      },
      sink);
  std::thread::id servingThread;
  std::thread serving([&] {
    servingThread = std::this_thread::get_id();
    EXPECT_TRUE(server.serve(input.readEnd.get()).has_value());
  });
  for (int id = 1; id <= 3; ++id) {
    // The next call goes out once this one is answered, as a client that
    // waits for each answer sends it.
    if (!writeAll(input.writeEnd.get(), R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
                                            R"(,"method":"tools/call","params":{"name":"t"}})" "\n") ||
        !sink.waitForMessages(static_cast<std::size_t>(id))) {
      ADD_FAILURE() << "call " << id << " was not answered";
      break;
    }
  }
  input.writeEnd.reset();
  serving.join();
  EXPECT_EQ(sink.messages().size(), 3u);
  EXPECT_EQ(callThreads, std::vector<std::thread::id>(3, servingThread));
  EXPECT_EQ(handedOn, std::vector<bool>(3, false));
}

// While a watching call waits, a call that arrives is read and run at once
// by another thread; a line already read with the call is handed on before
// the call starts.
TEST(MCPStdioServer, AWatchingCallHandsReadingOnWhenInputArrives) {
  struct Case {
    const char* name;
    bool secondSentWithFirst;
  };
  for (const Case& c : {Case{"second call sent while the first waits", false},
                        Case{"both calls in one write", true}}) {
    SCOPED_TRACE(c.name);
    Input input;
    Input secondRan;
    CollectingSink sink;
    std::promise<void> firstStarted;
    MCPStdioServer server(
        info, OrderedJson::array(),
        [&](const std::string& name, const Json&, MCPInputWatch& watch) {
          if (name == "second") {
            writeAll(secondRan.writeEnd.get(), "x");
            return MCPToolResult{.text = "second", .isError = false};
          }
          firstStarted.set_value();
          bool overlapped = waitWatchingInput(watch, secondRan.readEnd.get());
          return MCPToolResult{.text = overlapped ? "overlapped" : "alone", .isError = false};
        },
        sink);
    const std::string first = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"first"}})" "\n";
    const std::string second = R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"second"}})" "\n";
    std::thread serving([&] { EXPECT_TRUE(server.serve(input.readEnd.get()).has_value()); });
    if (c.secondSentWithFirst) {
      ASSERT_TRUE(writeAll(input.writeEnd.get(), first + second));
    } else {
      ASSERT_TRUE(writeAll(input.writeEnd.get(), first));
      firstStarted.get_future().wait();
      ASSERT_TRUE(writeAll(input.writeEnd.get(), second));
    }
    // The input stays open until both are answered: its end would wake the
    // first call's watch by itself.
    EXPECT_TRUE(sink.waitForMessages(2));
    input.writeEnd.reset();
    serving.join();
    auto messages = sink.messages();
    ASSERT_EQ(messages.size(), 2u);
    const Json& answer = messages[0]["id"] == 1 ? messages[0] : messages[1];
    EXPECT_NE(answer.dump().find("overlapped"), std::string::npos) << answer.dump();
  }
}

// With every allowed call running, input waits: no more calls start than
// the bound, however many are sent.
TEST(MCPStdioServer, RunsAtMostTheBoundOfCallsAtOnce) {
  Input input;
  CollectingSink sink;
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  int mostAtOnce = 0;
  bool release = false;
  MCPStdioServer server(
      info, OrderedJson::array(),
      [&](const std::string&, const Json&) {
        std::unique_lock lock(mutex);
        mostAtOnce = std::max(mostAtOnce, ++running);
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        --running;
        return MCPToolResult{.text = "done", .isError = false};
      },
      sink);
  std::string lines;
  for (int i = 0; i < 20; ++i) {
    lines += R"({"jsonrpc":"2.0","id":)" + std::to_string(i) + R"(,"method":"tools/call","params":{"name":"t"}})" "\n";
  }
  ASSERT_TRUE(writeAll(input.writeEnd.get(), lines));
  input.writeEnd.reset();
  std::thread serving([&] { EXPECT_TRUE(server.serve(input.readEnd.get(), 3).has_value()); });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return running == 3; }));
    release = true;
  }
  changed.notify_all();
  serving.join();
  EXPECT_EQ(mostAtOnce, 3);
  EXPECT_EQ(sink.messages().size(), 20u);
}

// Lines over 8 MiB are refused as they stream in, never kept whole; the
// next line is served.
TEST(MCPStdioServer, RefusesALineOverTheLimitAndServesTheNextOne) {
  struct Case {
    const char* name;
    std::size_t length;
    bool served;
  };
  const Case cases[] = {{"at the limit", MCPStdioServer::lineLimit, true},
                        {"one byte over", MCPStdioServer::lineLimit + 1, false},
                        {"30 MiB", 30u << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    CollectingSink sink;
    MCPStdioServer server(
        info, OrderedJson::array(),
        [](const std::string&, const Json& arguments) {
          return MCPToolResult{.text = std::to_string(arguments.at("x").get_ref<const std::string&>().size()),
                               .isError = false};
        },
        sink);
    std::string frame = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"t","arguments":{"x":""}}})";
    std::string big = frame;
    big.insert(frame.size() - 4, c.length - frame.size(), 'x');
    std::thread writer([&] {
      writeAll(input.writeEnd.get(), big + "\n" + R"({"jsonrpc":"2.0","id":2,"method":"ping"})" + "\n");
      input.writeEnd.reset();
    });
    ASSERT_TRUE(server.serve(input.readEnd.get()).has_value());
    writer.join();
    auto messages = sink.messages();
    ASSERT_EQ(messages.size(), 2u);
    // A served call runs beside the ping, so their answers come in either
    // order.
    const bool pingFirst = messages[0]["id"] == 2;
    const Json& first = messages[pingFirst ? 1 : 0];
    if (c.served) {
      EXPECT_EQ(first["id"], 1);
      EXPECT_EQ(first["result"]["isError"], false);
    } else {
      EXPECT_FALSE(pingFirst);
      EXPECT_EQ(first, error(nullptr, -32600, "Invalid Request"));
    }
    EXPECT_EQ(messages[pingFirst ? 0 : 1], result(2, Json::object()));
  }
}

TEST(MCPStdioServer, ServesLinesUntilTheEndOfInput) {
  Input input;
  UniqueFd& readEnd = input.readEnd;
  UniqueFd& writeEnd = input.writeEnd;
  // The last line has no line feed; a line may arrive in pieces.
  ASSERT_TRUE(writeAll(writeEnd.get(), "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\n{\"jsonrpc\":\"2.0\","));
  ASSERT_TRUE(writeAll(writeEnd.get(),
                       "\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":\"x\"}}\n\n"
                       "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"ping\"}"));
  writeEnd.reset();
  CollectingSink sink;
  MCPStdioServer server(
      info, OrderedJson::array(),
      [](const std::string&, const Json&) { return MCPToolResult{.text = "done", .isError = false}; }, sink);
  EXPECT_TRUE(server.serve(readEnd.get()).has_value());
  std::vector<Json> ids;
  for (const auto& m : sink.messages()) ids.push_back(m["id"]);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<Json>{1, 2, 3}));
}

TEST(MCPStdioServer, ManyShortLinesCostWorkInProportionToTheInput) {
  // Each line taken from the front of the buffer moved everything read
  // after it: 1 MiB of blank lines took 0.4 s, 4 MiB 1.7 s. What the reader
  // moves within its buffer now stays within what it read, however the
  // input arrives; a line split across reads is still read whole.
  const std::string ping1 = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
  const std::string ping2 = R"({"jsonrpc":"2.0","id":2,"method":"ping"})";
  const std::string bytes = std::string(512 * 1024, '\n') + ping1 + "\n" + std::string(512 * 1024, '\n') + ping2;
  Input input;
  std::thread writer([&] {
    // Pieces that end inside a line, as a client's writes may.
    for (std::size_t at = 0; at < bytes.size(); at += 40'000) {
      if (!writeAll(input.writeEnd.get(), std::string_view(bytes).substr(at, 40'000))) {
        ADD_FAILURE() << "writing failed at " << at;
        break;
      }
    }
    input.writeEnd.reset();
  });
  CollectingSink sink;
  MCPStdioServer server(info, OrderedJson::array(), MCPStdioServer::ToolCall{}, sink);
  WorkMeter meter;
  EXPECT_TRUE(server.serve(input.readEnd.get()).has_value());
  writer.join();
  EXPECT_LE(meter.steps(), bytes.size());
  EXPECT_EQ(sink.messages(), (std::vector<Json>{result(1, Json::object()), result(2, Json::object())}));
}

TEST(MCPStdioServer, AnUnreadableInputIsAnError) {
  CollectingSink sink;
  MCPStdioServer server(info, OrderedJson::array(), MCPStdioServer::ToolCall{}, sink);
  auto served = server.serve(-1);
  ASSERT_FALSE(served.has_value());
  EXPECT_EQ(served.error(), SystemError{EBADF});
}

TEST(FdLineSink, WritesOneLinePerMessageAndStopsQuietlyWhenTheReaderIsGone) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  UniqueFd near(fds[0]), far(fds[1]);
  std::vector<int> failures;
  FdLineSink sink(near.get(), [&](int error) { failures.push_back(error); });
  sink.send(R"({"a":1})");
  sink.send(R"({"b":2})");
  ::shutdown(near.get(), SHUT_WR);
  EXPECT_EQ(readToEnd(far.get(), 1024), "{\"a\":1}\n{\"b\":2}\n");
  // SIGPIPE is not ignored in this test process: a signal would end it.
  int fds2[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds2), 0);
  UniqueFd writer(fds2[0]);
  ::close(fds2[1]);
  FdLineSink gone(writer.get(), [&](int error) { failures.push_back(error); });
  gone.send("{}");
  gone.send("{}");
  EXPECT_EQ(failures, std::vector<int>{EPIPE});
}

}  // namespace
}  // namespace wf
