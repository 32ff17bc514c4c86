/*
 * Checks the connection lines against fixed moments in UTC and US English, so the results do not
 * depend on the machine's own zone or language.
 */
#include "app/settings/connection_texts.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(ConnectionTexts, UseLineSaysWhetherAndWhenTheConnectionWasUsed) {
  MCPConnection connection;
  connection.name = "Claude";
  // This is 10 June 2025, 09:00 UTC; the last use below adds a day, 5 hours and 7 minutes, giving
  // 11 June, 14:07.
  connection.created = Date::fromUnix(1749546000);
  const Locale us("en_US");
  EXPECT_EQ(ConnectionTexts::useLine(connection, TimeZone::utc(), us), "Created Jun 10, 2025 · Never used");
  connection.lastUsed = Date::fromUnix(1749546000 + 86400 + 3600 * 5 + 7 * 60);
  const std::string line = ConnectionTexts::useLine(connection, TimeZone::utc(), us);
  EXPECT_TRUE(line.starts_with("Created Jun 10, 2025 · Last used Jun 11, 2025")) << line;
  // The time is looked for separately, so the text joining date and time is left open.
  EXPECT_NE(line.find("2:07"), std::string::npos) << line;
  EXPECT_EQ(ConnectionTexts::activityHeader(200), "The last 200 requests. Never content or tokens.");
  EXPECT_NE(ConnectionTexts::activityTime(*connection.lastUsed, TimeZone::utc(), us).find("2:07:00"),
            std::string::npos);
}

}  // namespace
}  // namespace wf
