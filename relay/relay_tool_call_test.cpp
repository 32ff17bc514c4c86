/*
 * Checks the steps of a relayed call one by one and then together. The token reader and the
 * argument mapping are called directly; relayToolCall runs against a listener in a temporary
 * folder, which records the requests so that the token and arguments actually sent can be
 * compared, and once with no listener at all.
 */
#include "relay/relay_tool_call.h"

#include <gtest/gtest.h>

#include "platform/base/json.h"
#include "relay/fake_app_listener.h"
#include "shared/relay/mcp_relay_response.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

TEST(ReadConnectionToken, TrimsAndBoundsWhatItReads) {
  const std::string token(64, 'f');
  struct Case {
    const char* name;
    std::string contents;
    std::string expected;
  };
  // The 10,000-byte row changes from a to b right after byte 4,096, so a single b in the result
  // would show that too much was read. In the last row the stray byte 0xFF becomes U+FFFD, three
  // bytes in UTF-8, and is not trimmed away.
  const Case cases[] = {
      {"line feed", token + "\n", token},
      {"surrounded by spaces", "  " + token + " \t", token},
      {"other line breaks and Unicode spaces", "\r\n\u00A0" + token + "\u2028\r\n", token},
      {"empty", "", ""},
      {"only white space", " \n ", ""},
      {"10,000 bytes", std::string(4096, 'a') + std::string(10000 - 4096, 'b'), std::string(4096, 'a')},
      {"invalid UTF-8 is replaced", "\xff" + token, "\xEF\xBF\xBD" + token},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    EXPECT_EQ(readConnectionToken(dir.write("t.token", c.contents)), c.expected);
  }
  test::TempDir dir;
  EXPECT_EQ(readConnectionToken(dir / "missing.token"), "");
  // Unlike the missing file, a folder can be opened; the failure comes from read(), and must end
  // in the same empty token.
  EXPECT_EQ(readConnectionToken(dir.mkdir("folder.token")), "");
}

TEST(MapRelayArguments, KeepsStringsAndMarksEverythingElseAsOther) {
  auto arguments = Json::parse(R"({"s":"x","n":3,"b":false,"z":null,"a":["y"],"o":{}})");
  EXPECT_EQ(mapRelayArguments(arguments), (std::map<std::string, MCPRelayArgument>{
                                              {"s", MCPRelayArgument::string("x")},
                                              {"n", MCPRelayArgument::other()},
                                              {"b", MCPRelayArgument::other()},
                                              {"z", MCPRelayArgument::other()},
                                              {"a", MCPRelayArgument::other()},
                                              {"o", MCPRelayArgument::other()},
                                          }));
  EXPECT_TRUE(mapRelayArguments(Json::object()).empty());
}

TEST(RelayToolCall, ReadsTheTokenAfreshForEveryCall) {
  test::TempDir dir;
  test::FakeAppListener app(dir / "mcp.sock");
  app.serve([](const std::string&) { return MCPRelayResponse{.isError = false, .text = R"({"ok":true})"}.encode(); },
            3);
  const std::string tokenFile = dir / "c.token";
  const std::string first(64, '1');
  const std::string second(64, '2');

  dir.write("c.token", first + "\n");
  // The answer's text comes as the literal it arrived in.
  EXPECT_EQ(relayToolCall("list_files", Json::parse(R"({"space":"notebook","limit":5})"), tokenFile, app.path()),
            (MCPToolResult{.text = R"("{\"ok\":true}")", .isError = false, .textIsLiteral = true}));
  dir.write("c.token", second + "\n");
  relayToolCall("list_spaces", Json::object(), tokenFile, app.path());
  // With the file gone the third call must carry an empty token. A token kept from the second call
  // would show up in the last comparison.
  std::remove(tokenFile.c_str());
  relayToolCall("no_such_tool", Json::object(), tokenFile, app.path());
  app.join();

  auto requests = app.requests();
  ASSERT_EQ(requests.size(), 3u);
  // The limit of 5 arrives as null: the wire keeps the name of an argument that is not a string,
  // but not its value. Both sides are parsed, so spacing and member order do not matter.
  EXPECT_EQ(Json::parse(requests[0]), Json::parse(R"({"token":")" + first +
                                                  R"(","tool":"list_files","arguments":{"space":"notebook","limit":null}})"));
  EXPECT_EQ(Json::parse(requests[1]),
            Json::parse(R"({"token":")" + second + R"(","tool":"list_spaces","arguments":{}})"));
  EXPECT_EQ(Json::parse(requests[2]), Json::parse(R"({"token":"","tool":"no_such_tool","arguments":{}})"));
}

TEST(RelayToolCall, AFailureIsAnErrorResult) {
  test::TempDir dir;
  // Neither file exists. The missing token alone would not fail the call on this side; the error
  // comes from connecting to the missing socket.
  EXPECT_EQ(relayToolCall("list_spaces", Json::object(), dir / "c.token", dir / "mcp.sock"),
            (MCPToolResult{.text = relayErrorText(MCPErrorCode::storageError, relayNotRunningMessage),
                           .isError = true}));
}

}  // namespace
}  // namespace wf
