#include "shared/relay/mcp_relay_request.h"

#include <gtest/gtest.h>

#include "platform/base/json.h"

namespace wf {
namespace {

TEST(MCPRelayRequest, MixedArgumentsKeepOnlyStringsAndPresence) {
  auto request = MCPRelayRequest::decode(
      R"({"token":"t","tool":"read_file","id":7,)"
      R"("arguments":{"s":"text","n":1.5,"b":true,"z":null,"a":[1,"x"],"o":{"k":"v"}}})");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->token, "t");
  EXPECT_EQ(request->tool, "read_file");
  EXPECT_EQ(request->arguments, (std::map<std::string, MCPRelayArgument>{
                                    {"s", MCPRelayArgument::string("text")},
                                    {"n", MCPRelayArgument::other()},
                                    {"b", MCPRelayArgument::other()},
                                    {"z", MCPRelayArgument::other()},
                                    {"a", MCPRelayArgument::other()},
                                    {"o", MCPRelayArgument::other()},
                                }));
  // Encoding again writes null for everything that was not a string.
  EXPECT_EQ(request->toJson(), Json::parse(R"({"token":"t","tool":"read_file",)"
                                                     R"("arguments":{"s":"text","n":null,"b":null,"z":null,)"
                                                     R"("a":null,"o":null}})"));
}

TEST(MCPRelayRequest, RoundTrips) {
  MCPRelayRequest request{.token = std::string(64, 'a'),
                          .tool = "create_file",
                          .arguments = {{"content", MCPRelayArgument::string("line\nwith \"quotes\" and é")},
                                        {"flag", MCPRelayArgument::other()}}};
  EXPECT_EQ(MCPRelayRequest::decode(request.encode().value()), request);
  // Written the way the JSON writer writes the whole document.
  EXPECT_EQ(request.encode().value(), dumpSorted(request.toJson()).value());
  MCPRelayRequest empty{.token = "", .tool = "list_spaces", .arguments = {}};
  EXPECT_EQ(Json::parse(empty.encode().value())["arguments"], Json::object());
  EXPECT_EQ(MCPRelayRequest::decode(empty.encode().value()), empty);
}

TEST(MCPRelayRequest, RejectsMissingOrMistypedMembers) {
  struct Case {
    const char* name;
    const char* json;
  };
  const Case cases[] = {
      {"no arguments", R"({"token":"t","tool":"x"})"},
      {"null arguments", R"({"token":"t","tool":"x","arguments":null})"},
      {"array arguments", R"({"token":"t","tool":"x","arguments":[]})"},
      {"no token", R"({"tool":"x","arguments":{}})"},
      {"numeric token", R"({"token":1,"tool":"x","arguments":{}})"},
      {"null tool", R"({"token":"t","tool":null,"arguments":{}})"},
      {"keys differ in case", R"({"Token":"t","tool":"x","arguments":{}})"},
      {"not an object", R"(["t","x",{}])"},
      {"not JSON", R"({"token":"t","tool":"x","arguments":{})"},
      {"trailing garbage", R"({"token":"t","tool":"x","arguments":{}} x)"},
      {"invalid UTF-8", "{\"token\":\"\xff\",\"tool\":\"x\",\"arguments\":{}}"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(MCPRelayRequest::decode(c.json).has_value()) << c.name;
  }
}

TEST(MCPRelayRequest, TextThatIsNotUtf8IsWrittenAsReplacementCharacters) {
  MCPRelayRequest request{.token = "\xff", .tool = "x", .arguments = {}};
  EXPECT_EQ(MCPRelayRequest::decode(request.encode().value())->token, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace wf
