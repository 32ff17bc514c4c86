#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <string>
#include <vector>

#include "app/keys/shortcut_action.h"

#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

using A = ShortcutAction;

using test::zone;

// Expected texts computed once with Python's zoneinfo, strftime,
// isocalendar() and a UTC strftime, for instants (Unix seconds) at local
// 00:30:09, 12:00:09 and 23:30:09 around year ends, the Sunday/Monday turn on
// either side of UTC and daylight-saving changes. The same comparison ran
// over every day of 2019-2028 in both zones while this code was written.
struct OracleRow {
  const char* zone;
  double unixSeconds;
  const char* week;
  const char* local;  // "yyyy-MM-dd HH:mm:ss EEEE MMMM"
  const char* iso8601;
};
const OracleRow oracle[] = {
    {"America/New_York", 1609479009, "W53", "2021-01-01 00:30:09 Friday January", "2021-01-01T05:30:09Z"},
    {"America/New_York", 1609475409, "W53", "2020-12-31 23:30:09 Thursday December", "2021-01-01T04:30:09Z"},
    {"America/New_York", 1735536609, "W01", "2024-12-30 00:30:09 Monday December", "2024-12-30T05:30:09Z"},
    {"America/New_York", 1735533009, "W52", "2024-12-29 23:30:09 Sunday December", "2024-12-30T04:30:09Z"},
    {"America/New_York", 1798736409, "W53", "2026-12-31 12:00:09 Thursday December", "2026-12-31T17:00:09Z"},
    {"America/New_York", 1799037009, "W53", "2027-01-03 23:30:09 Sunday January", "2027-01-04T04:30:09Z"},
    {"America/New_York", 1799040609, "W01", "2027-01-04 00:30:09 Monday January", "2027-01-04T05:30:09Z"},
    {"America/New_York", 1577683809, "W01", "2019-12-30 00:30:09 Monday December", "2019-12-30T05:30:09Z"},
    {"America/New_York", 1830358809, "W52", "2028-01-01 12:00:09 Saturday January", "2028-01-01T17:00:09Z"},
    {"America/New_York", 1741536009, "W10", "2025-03-09 12:00:09 Sunday March", "2025-03-09T16:00:09Z"},
    {"America/New_York", 1762057809, "W44", "2025-11-02 00:30:09 Sunday November", "2025-11-02T04:30:09Z"},
    {"America/New_York", 1741408209, "W10", "2025-03-07 23:30:09 Friday March", "2025-03-08T04:30:09Z"},
    {"Pacific/Auckland", 1741519809, "W11", "2025-03-10 00:30:09 Monday March", "2025-03-09T11:30:09Z"},
    {"Pacific/Auckland", 1741516209, "W10", "2025-03-09 23:30:09 Sunday March", "2025-03-09T10:30:09Z"},
    {"Pacific/Auckland", 1735471809, "W01", "2024-12-30 00:30:09 Monday December", "2024-12-29T11:30:09Z"},
    {"Pacific/Auckland", 1609673409, "W01", "2021-01-04 00:30:09 Monday January", "2021-01-03T11:30:09Z"},
    {"Pacific/Auckland", 1767180609, "W01", "2026-01-01 00:30:09 Thursday January", "2025-12-31T11:30:09Z"},
    {"Pacific/Auckland", 1798758009, "W53", "2027-01-01 12:00:09 Friday January", "2026-12-31T23:00:09Z"},
    {"Pacific/Auckland", 1743897609, "W14", "2025-04-06 12:00:09 Sunday April", "2025-04-06T00:00:09Z"},
    {"Pacific/Auckland", 1759055409, "W39", "2025-09-28 23:30:09 Sunday September", "2025-09-28T10:30:09Z"},
};

TEST(InsertedTexts, AgreeWithTheOracle) {
  for (const OracleRow& row : oracle) {
    SCOPED_TRACE(std::string(row.zone) + " " + row.local);
    const TimeZone tz = zone(row.zone);
    const Date now = Date::fromUnix(row.unixSeconds);
    EXPECT_EQ(A::insertISOWeek().textToInsert(now, tz), row.week);
    EXPECT_EQ(A::insertDateTime("yyyy-MM-dd HH:mm:ss EEEE MMMM").textToInsert(now, tz), row.local);
    EXPECT_EQ(A::insertISO8601().textToInsert(now, tz), row.iso8601);
  }
}

TEST(InsertedTexts, DefaultPatternsAndOneCodePathForAllThree) {
  const TimeZone berlin = zone("Europe/Berlin");
  // 7 March 2025, 08:05:30 in Berlin (UTC+1).
  const Date now = Date::fromUnix(1741331130);
  EXPECT_EQ(A::insertDate("yyyy-MM-dd").textToInsert(now, berlin), "2025-03-07");
  EXPECT_EQ(A::insertTime("HH:mm").textToInsert(now, berlin), "08:05");
  EXPECT_EQ(A::insertDateTime("HH:mm").textToInsert(now, berlin), "08:05");
  EXPECT_EQ(A::insertTime("yyyy-MM-dd").textToInsert(now, berlin), "2025-03-07");
  EXPECT_EQ(A::insertDate("'Week' w, 'day' D").textToInsert(now, berlin), "Week 10, day 66");
}

TEST(InsertedTexts, NamesAreEnglishWhateverTheUsersLanguage) {
  const icu::Locale saved = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("de_DE"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  const Date now = Date::fromUnix(1741331130);
  auto text = A::insertDate("EEEE, d MMMM yyyy").textToInsert(now, TimeZone::utc());
  icu::Locale::setDefault(saved, status);
  EXPECT_EQ(text, "Friday, 7 March 2025");
}

TEST(InsertedTexts, Iso8601IsUtcWithWholeSeconds) {
  // 7 March 2025 08:05:09.750 UTC.
  const Date now = Date::fromUnix(1741334709.750);
  for (const char* identifier : {"UTC", "Asia/Kolkata", "America/Los_Angeles"}) {
    SCOPED_TRACE(identifier);
    EXPECT_EQ(A::insertISO8601().textToInsert(now, zone(identifier)), "2025-03-07T08:05:09Z");
  }
}

TEST(InsertedTexts, SnippetTextIsReturnedUnchanged) {
  const Date now = Date::fromUnix(0);
  EXPECT_EQ(A::insertCustomText("").textToInsert(now, TimeZone::utc()), std::optional<std::string>(""));
  EXPECT_EQ(A::insertCustomText("Best regards,\nYour Name\r\n").textToInsert(now, TimeZone::utc()),
            "Best regards,\nYour Name\r\n");
  EXPECT_EQ(A::insertCustomText("yyyy 'x'").textToInsert(now, TimeZone::utc()), "yyyy 'x'");
}

TEST(InsertedTexts, ActionsThatTypeNoTextGiveNone) {
  const std::vector<ShortcutAction> silent = {
      A::pastePlainText(),          A::pasteMarkdownAsRichText("notes"), A::secondaryClipboardCopy(),
      A::secondaryClipboardPaste(), A::saveToNotebook(),                 A::saveToNotebookHighlighted(),
      A::openNotebook(),            A::saveWithComment(),                A::openPicker(Uuid::random()),
      A::simulateKeyCombo(1, 0),    A::runAppleShortcut("x", true),      A::dictate(),
  };
  for (const ShortcutAction& action : silent) {
    SCOPED_TRACE(A::caseName(action.kind()));
    EXPECT_EQ(action.textToInsert(Date::fromUnix(1741334709), TimeZone::utc()), std::nullopt);
  }
}

}  // namespace
}  // namespace wf
