// Each of the bridge's stores meets a stored value it cannot read: it starts
// empty, but the value is kept under the backup key before the store's first
// save overwrites it, so a bad read never silently revokes every assistant.
#include "app/bridge/mcp_stored_value.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/bridge/mcp_activity_log.h"
#include "app/bridge/mcp_connection_store.h"
#include "app/bridge/mcp_request_receipts.h"
#include "platform/base/diagnostics.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

struct Environment {
  test::TempDir dir;
  InMemoryUserDefaults defaults;
  ManualScheduler mainQueue;
};

struct Case {
  const char* name;
  std::string_view key;
  // Builds the store and makes one change that saves; returns whether it
  // came up empty.
  std::function<bool(Environment&)> openAndChange;
};

const Case cases[] = {
    {"connections", MCPConnectionStore::connectionsKey,
     [](Environment& env) {
       MCPConnectionStore store(env.dir / "tokens", {.defaults = env.defaults, .mainQueue = env.mainQueue});
       bool empty = store.connections().empty();
       EXPECT_TRUE(store.add("New", {MCPSpace::notebook}, {}, Date{1}));
       return empty;
     }},
    {"receipts", MCPRequestReceipts::defaultsKey,
     [](Environment& env) {
       MCPRequestReceipts receipts(env.defaults);
       bool empty = receipts.snapshot().empty();
       EXPECT_TRUE(receipts.begin(Uuid::random(), "request-identifier-1", "f", Date{1}));
       return empty;
     }},
    {"activity", MCPActivityLog::defaultsKey,
     [](Environment& env) {
       MCPActivityLog log({.defaults = env.defaults, .mainQueue = env.mainQueue});
       bool empty = log.entries().empty();
       log.record(MCPActivityEntry{Uuid::random(), Date{1}, std::nullopt, "list_spaces", std::nullopt, "ok"});
       return empty;
     }},
};

class MCPStoredValueTest : public ::testing::TestWithParam<Case> {};

TEST_P(MCPStoredValueTest, KeepsAnUndecodableValueUnderTheBackupKeyBeforeTheFirstSave) {
  const Case& c = GetParam();
  const std::string backupKey = undecodableBackupKey(c.key);
  struct Damage {
    const char* name;
    PropertyValue value;
  };
  const Damage damages[] = {
      {"bytes that are not the stored JSON", PropertyValue::data(R"([{"id":"truncated)")},
      {"a value of another type", PropertyValue::string("[]")},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    Environment env;
    env.defaults.set(c.key, damage.value);
    DiagnosticCapture diagnostics;

    EXPECT_TRUE(c.openAndChange(env));
    EXPECT_EQ(env.defaults.object(backupKey), damage.value);
    EXPECT_NE(env.defaults.object(c.key), damage.value) << "the store saved its own list";
    EXPECT_TRUE(diagnostics.contains(backupKey));

    // The next launch reads the good list and leaves the backup alone.
    diagnostics.clear();
    EXPECT_FALSE(c.openAndChange(env));
    EXPECT_EQ(env.defaults.object(backupKey), damage.value);
    EXPECT_TRUE(diagnostics.lines().empty());
  }
}

TEST_P(MCPStoredValueTest, AMissingValueStartsEmptyWithoutABackup) {
  const Case& c = GetParam();
  Environment env;
  EXPECT_TRUE(c.openAndChange(env));
  EXPECT_FALSE(env.defaults.object(undecodableBackupKey(c.key)));
  EXPECT_TRUE(env.defaults.object(c.key));
}

INSTANTIATE_TEST_SUITE_P(BridgeStores, MCPStoredValueTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wf
