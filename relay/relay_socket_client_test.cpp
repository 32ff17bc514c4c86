/*
 * Runs exchangeWithApp against a listener that plays the application on a socket in a temporary
 * folder. A typical test gives the listener an answer, makes one exchange, then compares the
 * result and, where it matters, the request that arrived, the count of open descriptors or the
 * state of the input watch. Where the listener's thread waits on a promise, that promise must be
 * fulfilled before join(), or the test would hang. Table tests make a fresh folder for each row,
 * so no row meets another's socket file.
 */
#include "relay/relay_socket_client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>

#include "platform/base/json.h"
#include "relay/fake_app_listener.h"
#include "shared/relay/mcp_relay_response.h"
#include "shared/relay/socket_io.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::FakeAppListener;

// One argument of each kind, so that a round trip also covers `other`, whose value does not cross
// the wire.
const MCPRelayRequest request{
    .token = std::string(64, 'c'),
    .tool = "read_file",
    .arguments = {{"space", MCPRelayArgument::string("notebook")}, {"name", MCPRelayArgument::other()}}};

// textIsLiteral stays false here, so a comparison with this also checks that the relay's own error
// text is not marked as a literal.
RelayExchangeResult storageError(std::string_view message) {
  return {.isError = true, .text = relayErrorText(MCPErrorCode::storageError, message)};
}

// A response of exactly `size` bytes that decodes.
std::string responseOfSize(std::size_t size) {
  // These 27 bytes are the smallest size that can be asked for; below that, size - frame.size()
  // would wrap round to a huge count.
  std::string frame = R"({"isError":false,"text":""})";
  std::string response = frame;
  // size() - 2 is the place between the two quotes of the empty text. A size of 30 puts 30 - 27 =
  // 3 z's there, and as z needs no escape, each adds exactly one byte.
  response.insert(response.size() - 2, size - frame.size(), 'z');
  return response;
}

TEST(RelayErrorText, IsAnErrorBodyWithStorageError) {
  std::string text = relayErrorText(MCPErrorCode::storageError, relayNotRunningMessage);
  EXPECT_EQ(text,
            R"({"error":{"code":"storage_error","message":"Wrenfold isn't running. Start Wrenfold, then try again."}})");
}

TEST(ExchangeWithApp, SendsTheRequestAndReturnsTheAnswerAsItCame) {
  test::TempDir dir;
  FakeAppListener app(dir / "mcp.sock");
  const std::string appError = R"({"error":{"code":"unauthorized","message":"Connect again."}})";
  app.serve([&](const std::string&) { return MCPRelayResponse{.isError = true, .text = appError}.encode(); });
  auto result = exchangeWithApp(request, app.path(), 5);
  EXPECT_TRUE(result.isError);
  EXPECT_EQ(result.plainText(), appError);
  app.join();
  ASSERT_EQ(app.requests().size(), 1u);
  // Compared after decoding, so the test rests on what the request says and not on how its JSON is
  // laid out.
  EXPECT_EQ(MCPRelayRequest::decode(app.requests()[0]), request);
}

// The application's own answers are passed on without being decoded; any
// other shape of a good answer is decoded and passes just the same.
TEST(ExchangeWithApp, PassesOnEveryShapeOfAGoodAnswer) {
  struct Case {
    const char* name;
    std::string answer;
    bool isError;
    std::string plain;
    bool asWritten;
  };
  // The first three rows begin and end exactly as the application writes an answer, so their text
  // stays a literal; the escapes in the third are only checked, not rewritten. The others leave
  // that path at different points: another first key or a space fails the opening match, and the
  // extra member leaves `,"id":7}` after the text where a lone `}` is required.
  const Case cases[] = {
      {"as the application writes it", MCPRelayResponse{.isError = false, .text = "{\"a\":\"x\\ny\"}"}.encode(),
       false, "{\"a\":\"x\\ny\"}", true},
      {"an error as the application writes it", MCPRelayResponse{.isError = true, .text = "{}"}.encode(), true, "{}",
       true},
      {"escapes the writer does not use", R"({"isError":false,"text":"\u0041\/\ud83d\ude00"})", false, "A/😀", true},
      {"keys in another order", R"({"text":"t","isError":false})", false, "t", false},
      {"spaces between members", R"({ "isError": true, "text": "t" })", true, "t", false},
      {"an extra member", R"({"isError":false,"text":"t","id":7})", false, "t", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    FakeAppListener app(dir / "mcp.sock");
    app.serve([&](const std::string&) { return c.answer; });
    auto result = exchangeWithApp(request, app.path(), 5);
    EXPECT_EQ(result.isError, c.isError);
    // plainText() decodes a literal and returns other text as it is, so both paths must give the
    // same words; the next check tells which path was taken.
    EXPECT_EQ(result.plainText(), c.plain);
    EXPECT_EQ(result.textIsLiteral, c.asWritten);
  }
}

// The application drops a request over its 1 MiB limit without a word; the
// relay refuses it itself, with a reason the assistant can act on.
TEST(ExchangeWithApp, RefusesARequestTooLargeForTheApplicationWithoutSendingIt) {
  auto create = [](std::string content) {
    return MCPRelayRequest{.token = std::string(64, 'c'),
                           .tool = "create_file",
                           .arguments = {{"content", MCPRelayArgument::string(std::move(content))}}};
  };
  // The encoded size of everything but the content. Each plain x then adds one byte, so
  // relayRequestLimit - frame of them make a request of exactly the limit.
  const std::size_t frame = create("").encode()->size();
  struct Case {
    const char* name;
    MCPRelayRequest request;
    bool sent;
  };
  const Case cases[] = {
      {"1.5 MB of content", create(std::string(1'500'000, 'x')), false},
      {"200,000 characters escaped to six bytes each", create(std::string(200'000, '\x01')), false},
      {"exactly the limit", create(std::string(relayRequestLimit - frame, 'x')), true},
      {"one byte over", create(std::string(relayRequestLimit - frame + 1, 'x')), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    FakeAppListener app(dir / "mcp.sock");
    // Only a request that is sent is served; one that is not leaves the
    // connection waiting in the backlog, where no one takes it.
    if (c.sent) {
      app.serve([](const std::string&) { return MCPRelayResponse{.isError = false, .text = "{}"}.encode(); });
    }
    auto result = exchangeWithApp(c.request, app.path(), 5);
    if (c.sent) {
      EXPECT_FALSE(result.isError);
      app.join();
      // Read only after join(), when the listener's thread is done with the connection.
      ASSERT_EQ(app.requests().size(), 1u);
      EXPECT_EQ(app.requests()[0].size(), relayRequestLimit);
    } else {
      // The code is invalid_input and not storage_error: the call itself has to change, and trying
      // again would not help.
      EXPECT_EQ(result, (RelayExchangeResult{.isError = true,
                                             .text = relayErrorText(MCPErrorCode::invalidInput,
                                                                    relayRequestTooLargeMessage)}));
      EXPECT_TRUE(app.requests().empty());
    }
  }
}

// Each failure becomes its own text, and the socket is closed on every path.
TEST(ExchangeWithApp, FailuresBecomeErrorBodies) {
  struct Case {
    std::string name;
    // Sets up the place and returns the socket path to use.
    std::function<std::string(const test::TempDir&, std::optional<FakeAppListener>&)> setUp;
    std::string message;
  };
  auto listening = [](FakeAppListener::Answer answer) {
    // The listener is built in the loop's own optional, so it is still there for the exchange
    // after setUp has returned.
    return [answer](const test::TempDir& dir, std::optional<FakeAppListener>& app) {
      app.emplace(dir / "mcp.sock");
      app->serve(answer);
      return app->path();
    };
  };
  // A missing and a stale socket file give ENOENT and ECONNREFUSED, which share the "isn't
  // running" message; ENOTDIR has no message of its own and takes the general one with the C
  // library's text. The malformed answers fail both the exact match and the ordinary decoding. The
  // last row is good JSON followed by one space, so only its size can be the reason it is refused.
  const std::vector<Case> cases = {
      {"no socket file", [](const test::TempDir& dir, auto&) { return dir / "mcp.sock"; }, relayNotRunningMessage},
      {"stale socket file",
       [](const test::TempDir& dir, auto&) {
         // Closing a bound socket leaves its file behind. With nothing listening there, connect()
         // gives ECONNREFUSED, unlike the ENOENT of a missing file.
         UniqueFd bound(::socket(AF_UNIX, SOCK_STREAM, 0));
         auto address = makeSocketAddress(dir / "mcp.sock");
         EXPECT_EQ(::bind(bound.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength), 0);
         return dir / "mcp.sock";
       },
       relayNotRunningMessage},
      {"path through a file",
       [](const test::TempDir& dir, auto&) { return dir.write("file", "x") + "/mcp.sock"; },
       relayCannotReachMessage(ENOTDIR)},
      {"socket name too long for any address",
       [](const test::TempDir& dir, auto&) { return dir.path() + "/" + std::string(100, 's'); },
       relayPathTooLongMessage},
      {"long path to a missing folder",
       [](const test::TempDir& dir, auto&) { return dir.path() + "/" + std::string(150, 'm') + "/mcp.sock"; },
       relayNotRunningMessage},
      {"closed without an answer", listening([](const std::string&) { return std::nullopt; }), relayNoAnswerMessage},
      {"answer that is not JSON", listening([](const std::string&) { return std::string("<html>"); }),
       relayNoAnswerMessage},
      {"answer without text", listening([](const std::string&) { return std::string(R"({"isError":false})"); }),
       relayNoAnswerMessage},
      {"answer whose text holds a raw control character",
       listening([](const std::string&) { return std::string("{\"isError\":false,\"text\":\"a\x01\"}"); }),
       relayNoAnswerMessage},
      {"answer whose text is not UTF-8",
       listening([](const std::string&) { return std::string("{\"isError\":false,\"text\":\"a\xff\"}"); }),
       relayNoAnswerMessage},
      {"answer with a lone surrogate",
       listening([](const std::string&) { return std::string(R"({"isError":false,"text":"\ud83d"})"); }),
       relayNoAnswerMessage},
      {"answer one byte over 8 MiB",
       listening([](const std::string&) { return responseOfSize(relayAnswerCap) + " "; }), relayNoAnswerMessage},
  };
  // Spelled out once in full, because the ENOTDIR row takes its expected text from the same
  // function that the exchange uses.
  ASSERT_EQ(std::string(relayCannotReachMessage(ENOTDIR)),
            "Can't reach Wrenfold (Not a directory). Make sure Wrenfold is running, then try again.");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::optional<FakeAppListener> app;
    std::string path = c.setUp(dir, app);
    // Counted after setUp, so that what the set-up itself leaves open is not blamed on the
    // exchange.
    int before = test::openDescriptorCount();
    EXPECT_EQ(exchangeWithApp(request, path, 5), storageError(c.message));
    // Joined before the second count, as the listener's end of the connection is in this same
    // process and would be counted too.
    if (app) app->join();
    EXPECT_EQ(test::openDescriptorCount(), before);
  }
}

TEST(ExchangeWithApp, AcceptsAnAnswerOfExactly8MiB) {
  test::TempDir dir;
  FakeAppListener app(dir / "mcp.sock");
  // The number is written out so that the next line also holds relayAnswerCap to 8 MiB.
  std::string response = responseOfSize(8'388'608);
  ASSERT_EQ(response.size(), relayAnswerCap);
  app.serve([&](const std::string&) { return response; });
  auto result = exchangeWithApp(request, app.path(), 5);
  EXPECT_FALSE(result.isError);
  // 27 bytes are the frame around the text, which leaves 8,388,608 - 27 = 8,388,581 z's.
  EXPECT_EQ(result.plainText().size(), relayAnswerCap - 27);
}

// A long home folder makes a long socket path; the socket file is reached
// through its folder then.
TEST(ExchangeWithApp, ConnectsToASocketPathOfAnyLength) {
  struct Case {
    const char* name;
    std::size_t length;
  };
  // Linux gives sun_path 108 bytes with the closing null, so a path of 300 bytes cannot be put
  // into an address as it stands.
  for (const Case& c : {Case{"103 bytes", 103}, Case{"104 bytes", 104}, Case{"300 bytes", 300}}) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string path = dir.pathOfLength(c.length, "mcp.sock");
    ASSERT_EQ(path.size(), c.length);
    FakeAppListener app(path);
    app.serve([](const std::string&) { return MCPRelayResponse{.isError = false, .text = "{}"}.encode(); });
    int before = test::openDescriptorCount();
    auto result = exchangeWithApp(request, path, 5);
    EXPECT_FALSE(result.isError);
    EXPECT_EQ(result.plainText(), "{}");
    app.join();
    EXPECT_EQ(test::openDescriptorCount(), before);
  }
}

// While the answer is awaited the relay's input is watched: input that
// arrives is handed on, and the answer is still read; without input the
// call keeps it. A request too large to write at once is handed on before
// it is written, and the time-out holds while watching.
TEST(ExchangeWithApp, WatchesTheInputWhileWaitingForTheAnswer) {
  struct Case {
    const char* name;
    bool inputWaiting;
    std::size_t argumentSize;
    // The application answers only once reading was handed on.
    bool answersAfterHandOn;
    bool appAnswers;
    bool handedOn;
  };
  // In the first row poll() wakes for the input, hands it on, and the next round finds fd() below
  // zero and leaves the wait to the plain read. In the third, 102,400 bytes are over the 65,536
  // that count as written without waiting, so the hand-on comes before the socket is even opened,
  // with no input there. In the last, poll() runs out of time and the input stays with the call.
  const Case cases[] = {
      {"input arrives while the app is still working", true, 0, true, true, true},
      {"no input", false, 0, false, true, false},
      {"a request larger than a socket takes at once", false, 100 * 1024, true, true, true},
      {"the app never answers", false, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    UniqueFd inputRead(fds[0]), inputWrite(fds[1]);
    // Written before the exchange starts, so the pipe is already readable at the first poll().
    if (c.inputWaiting) {
      ASSERT_TRUE(writeAll(inputWrite.get(), "{}\n"));
    }
    std::promise<void> handedOn;
    std::shared_future<void> handOff = handedOn.get_future().share();
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();
    int handOns = 0;
    // A promise can be fulfilled only once, so a second hand-on would throw from set_value() as
    // well as raise the count.
    MCPInputWatch input(inputRead.get(), [&] {
      ++handOns;
      handedOn.set_value();
    });
    FakeAppListener app(dir / "mcp.sock");
    app.serve([&c, handOff, release](const std::string&) -> std::optional<std::string> {
      // Holds the answer back until the hand-on, which proves that the relay hands input on while
      // it is still waiting and not after the answer.
      if (c.answersAfterHandOn) handOff.wait();
      if (!c.appAnswers) {
        release.wait();
        return std::nullopt;
      }
      return MCPRelayResponse{.isError = false, .text = "{}"}.encode();
    });
    MCPRelayRequest sent = request;
    sent.arguments.insert_or_assign("text", MCPRelayArgument::string(std::string(c.argumentSize, 't')));
    // The rows with an answer get a minute, so that a slow machine does not fail them; the row
    // without one has to sit out its time-out, so that is 50 ms.
    auto result = exchangeWithApp(sent, app.path(), c.appAnswers ? 60 : 0.05, &input);
    if (c.appAnswers) {
      EXPECT_EQ(result, (RelayExchangeResult{.isError = false, .text = R"("{}")", .textIsLiteral = true}));
    } else {
      EXPECT_EQ(result, storageError(relayNoAnswerMessage));
    }
    EXPECT_EQ(handOns, c.handedOn ? 1 : 0);
    // A descriptor of -1 is how the wait loop learns that the input is no longer its to watch.
    EXPECT_EQ(input.fd(), c.handedOn ? -1 : inputRead.get());
    released.set_value();
    // If an expected hand-on never came, the listener's thread would still be waiting for it and
    // join() would hang; this lets the test fail instead.
    if (handOns == 0) handedOn.set_value();
    app.join();
  }
}

TEST(ExchangeWithApp, AnAppThatNeverAnswersEndsInTheTimeout) {
  test::TempDir dir;
  // Declared before the listener: its thread waits on them until it is
  // joined, so they must outlive it.
  std::promise<void> released;
  std::shared_future<void> release = released.get_future().share();
  FakeAppListener app(dir / "mcp.sock");
  app.serve([release](const std::string&) -> std::optional<std::string> {
    release.wait();
    return std::nullopt;
  });
  // No input watch is given, so here the socket's own receive time-out ends the wait, and not
  // poll().
  EXPECT_EQ(exchangeWithApp(request, app.path(), 0.05), storageError(relayNoAnswerMessage));
  // Must come before join(), because the thread returns only after this.
  released.set_value();
  app.join();
}

}  // namespace
}  // namespace wf
