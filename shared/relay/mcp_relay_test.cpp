#include "shared/relay/mcp_relay.h"

#include <gtest/gtest.h>

#include "platform/base/json.h"

namespace wf {
namespace {

TEST(MCPRelayErrorBody, SortedKeysAndUnescapedSlashes) {
  MCPRelay::ErrorBody body{.error = {.code = MCPErrorCode::unsafePath, .message = "Use a name, not a path like a/b."}};
  EXPECT_EQ(body.encode(), R"({"error":{"code":"unsafe_path","message":"Use a name, not a path like a/b."}})");
}

TEST(MCPRelayErrorBody, InvalidUtf8InTheMessageIsReplaced) {
  MCPRelay::ErrorBody body{.error = {.code = MCPErrorCode::storageError, .message = "bad \xff byte"}};
  auto parsed = Json::parse(body.encode());
  EXPECT_EQ(parsed["error"]["message"], "bad \xEF\xBF\xBD byte");
  EXPECT_EQ(parsed["error"]["code"], "storage_error");
}

}  // namespace
}  // namespace wf
