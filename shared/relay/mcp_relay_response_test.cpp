#include "shared/relay/mcp_relay_response.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(MCPRelayResponse, DecodesBothMembersAndIgnoresOthers) {
  EXPECT_EQ(MCPRelayResponse::decode(R"({"isError":true,"text":"{\"error\":{}}","id":"x"})"),
            (MCPRelayResponse{.isError = true, .text = R"({"error":{}})"}));
  MCPRelayResponse response{.isError = false, .text = R"({"spaces":[]})"};
  EXPECT_EQ(MCPRelayResponse::decode(response.encode()), response);
}

TEST(MCPRelayResponse, IsWrittenAsTheJsonWriterWritesTheWholeDocument) {
  for (const MCPRelayResponse& response :
       {MCPRelayResponse{.isError = false, .text = ""}, MCPRelayResponse{.isError = true, .text = "{\"a\":\"b/c\\n\"}"},
        MCPRelayResponse{.isError = false, .text = std::string("\x01\x7f é \xff", 7)}}) {
    EXPECT_EQ(response.encode(), dumpSorted(response.toJson()).value());
  }
}

TEST(MCPRelayResponse, RejectsMissingOrMistypedMembers) {
  struct Case {
    const char* name;
    const char* json;
  };
  const Case cases[] = {
      {"no text", R"({"isError":false})"},
      {"no isError", R"({"text":""})"},
      {"numeric isError", R"({"isError":0,"text":""})"},
      {"null text", R"({"isError":false,"text":null})"},
      {"not an object", R"("text")"},
      {"empty", ""},
      {"truncated", R"({"isError":false,"text":"abc)"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(MCPRelayResponse::decode(c.json).has_value()) << c.name;
  }
}

}  // namespace
}  // namespace wf
