#include "shared/relay/mcp_error_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/json.h"

namespace wf {
namespace {

TEST(MCPErrorCode, RawTextsInDeclarationOrder) {
  std::vector<std::string> raw;
  for (MCPErrorCode code : allMCPErrorCodes) raw.emplace_back(rawValue(code));
  EXPECT_EQ(raw, (std::vector<std::string>{"unauthorized", "forbidden", "invalid_input", "unsafe_path",
                                           "already_exists", "not_found", "invalid_file", "request_conflict",
                                           "uncertain_write", "storage_error"}));
  for (MCPErrorCode code : allMCPErrorCodes) {
    EXPECT_EQ(mcpErrorCodeFromRawValue(rawValue(code)), code) << rawValue(code);
  }
}

TEST(MCPErrorCode, OnlyAnExactMatchMakesACode) {
  for (const char* raw : {"Unauthorized", "STORAGE_ERROR", "invalid-input", "not found", "not_found ", "", "notfound"}) {
    EXPECT_EQ(mcpErrorCodeFromRawValue(raw), std::nullopt) << raw;
  }
}

TEST(MCPErrorCode, JsonIsTheRawText) {
  nlohmann::json json = MCPErrorCode::unsafePath;
  EXPECT_EQ(json, "unsafe_path");
  EXPECT_EQ(nlohmann::json("request_conflict").get<MCPErrorCode>(), MCPErrorCode::requestConflict);
  EXPECT_THROW((void)nlohmann::json("Request_conflict").get<MCPErrorCode>(), nlohmann::json::exception);
  EXPECT_THROW((void)nlohmann::json(3).get<MCPErrorCode>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace wf
