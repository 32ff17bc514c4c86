#include "app/meetings/meeting_date_format.h"

#include <gtest/gtest.h>

#include "platform/base/calendar.h"
#include "platform/base/work_meter.h"
#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

using test::at;
using test::zone;

struct FormatCase {
  const char* name;
  Date date;
  const char* zone;
  std::optional<std::string_view> format;
  std::string_view expected;
};

// 14:05:09 on Thursday 12 June 2025 in London (British Summer Time, +01:00).
const Date june12 = at("Europe/London", 2025, 6, 12, 14, 5, 9);

class MeetingDateFormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(MeetingDateFormatTable, WritesTheDateAsTheFormatSays) {
  const auto& c = GetParam();
  EXPECT_EQ(formatMeetingDate(c.date, c.format, zone(c.zone)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, MeetingDateFormatTable,
    testing::Values(
        FormatCase{"DefaultFormat", june12, "Europe/London", std::nullopt, "2025-06-12T14:05:09+01:00"},
        FormatCase{"DefaultFormatInUtc", june12, "UTC", std::nullopt, "2025-06-12T13:05:09+00:00"},
        FormatCase{"EmptyFormat", june12, "UTC", "", ""},
        FormatCase{"OrdinalMonthYear", june12, "Europe/London", "Do MMMM YYYY", "12th June 2025"},
        FormatCase{"WeekdayDayShortMonth", june12, "Europe/London", "dddd, D MMM", "Thursday, 12 Jun"},
        FormatCase{"TwelveHourClock", june12, "Europe/London", "h:mm A", "2:05 PM"},
        FormatCase{"BracketsCopyText", june12, "Europe/London", "[Week of] YYYY-MM-DD", "Week of 2025-06-12"},
        FormatCase{"EveryNumberToken", june12, "Europe/London", "YYYY YY MM M DD D HH H hh h mm m ss s",
                   "2025 25 06 6 12 12 14 14 02 2 05 5 09 9"},
        FormatCase{"ShortNamesAndLowerCaseHalf", june12, "Europe/London", "ddd MMM a", "Thu Jun pm"},
        FormatCase{"BothOffsets", june12, "Europe/London", "Z ZZ", "+01:00 +0100"},
        FormatCase{"LettersThatAreNoTokens", june12, "UTC", "T d dd y Y S", "T d dd y Y S"},
        FormatCase{"LongestTokenFirst", june12, "UTC", "MMMMM", "June6"},
        FormatCase{"BracketedTokens", june12, "UTC", "[YYYY]", "YYYY"},
        FormatCase{"UnclosedBracket", june12, "UTC", "[xyz", "[xyz"},
        FormatCase{"BracketInsideBrackets", june12, "UTC", "[a[b]", "a[b"},
        FormatCase{"EmptyBrackets", june12, "UTC", "[]HH", "13"},
        FormatCase{"UnclosedBracketsAroundAClosedOne", june12, "UTC", "[[HH]HH[HH[", "[HH13[13["},
        FormatCase{"BracketsOneAfterAnother", june12, "UTC", "[a][b]HH[c]", "ab13c"},
        // A letter carrying an accent is a character of its own, not a token.
        FormatCase{"AccentedLetterIsNoToken", june12, "UTC", "M\u0301 D", "M\u0301 12"},
        FormatCase{"MidnightOnTheTwelveHourClock", at("UTC", 2025, 1, 5, 0, 30), "UTC", "hh h A a", "12 12 AM am"},
        FormatCase{"NoonOnTheTwelveHourClock", at("UTC", 2025, 1, 5, 12, 30), "UTC", "hh A", "12 PM"},
        FormatCase{"SundayAndSeptember", at("UTC", 2025, 9, 7, 9, 0), "UTC", "ddd dddd MMM", "Sun Sunday Sep"},
        FormatCase{"MayIsShortAlready", at("UTC", 2025, 5, 3, 9, 0), "UTC", "MMM MMMM", "May May"},
        FormatCase{"YearBelowOneThousand", at("UTC", 987, 3, 1, 0, 0), "UTC", "YYYY YY", "0987 87"},
        FormatCase{"HalfHourWestOfUtc", at("America/St_Johns", 2025, 1, 15, 9, 0), "America/St_Johns", "Z ZZ",
                   "-03:30 -0330"},
        FormatCase{"HalfHourEastOfUtc", at("Asia/Kolkata", 2025, 1, 15, 9, 0), "Asia/Kolkata", "HH:mm Z",
                   "09:00 +05:30"},
        FormatCase{"SecondsOfAnOffsetAreCut", at("UTC", 1960, 6, 1, 12, 0), "Africa/Monrovia", "HH:mm:ss Z",
                   "11:15:30 -00:44"},
        FormatCase{"OffsetBelowAMinuteWestIsPositive", at("UTC", 2025, 1, 1, 0, 0), "GMT-00:00:30", "Z ZZ",
                   "+00:00 +0000"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(MeetingDateFormat, UnclosedBracketsAreLookedThroughOnce) {
  // Each "[" without a "]" after it made the formatter look through the
  // rest of the format again: 20,000 of them took 0.1 s, 80,000 1.5 s.
  // However many there are, the characters looked through for a "]" stay
  // within the format's length.
  struct Case {
    const char* name;
    std::string format;
    std::string expected;
  };
  const std::size_t count = 20000;
  const Case cases[] = {
      {"OnlyOpeningBrackets", std::string(count, '['), std::string(count, '[')},
      {"OpeningBracketsThenAClosedOne", std::string(count, '[') + "HH]HH", std::string(count - 1, '[') + "HH13"},
      {"ClosedOnesThenOpeningBrackets", "[HH]" + std::string(count, '['), "HH" + std::string(count, '[')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkMeter meter;
    EXPECT_EQ(formatMeetingDate(june12, c.format, zone("UTC")), c.expected);
    EXPECT_LE(meter.steps(), c.format.size());
  }
}

struct OrdinalCase {
  int day;
  const char* expected;
};

TEST(MeetingDateFormat, OrdinalSuffixesFollowEnglish) {
  const OrdinalCase cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
                               {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {24, "24th"}, {31, "31st"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(formatMeetingDate(at("UTC", 2025, 1, c.day, 12, 0), "Do", zone("UTC")), c.expected);
  }
}

// The offset is the zone's at that instant, so a day when the clocks change
// shows both.
TEST(MeetingDateFormat, DaylightSavingDaysShowTheOffsetOfEachInstant) {
  const auto berlin = zone("Europe/Berlin");
  // 30 March 2025: 02:00 CET becomes 03:00 CEST.
  const Date beforeSpring = Date::fromUnix(1743292800);  // 00:00 UTC = 01:00 CET
  EXPECT_EQ(formatMeetingDate(beforeSpring, std::nullopt, berlin), "2025-03-30T01:00:00+01:00");
  EXPECT_EQ(formatMeetingDate(beforeSpring.adding(3600), std::nullopt, berlin), "2025-03-30T03:00:00+02:00");

  // 2 November 2025 in New York: 01:30 happens twice, first in EDT, then EST.
  const auto newYork = zone("America/New_York");
  const Date firstHalfPast = Date::fromUnix(1762061400);  // 05:30 UTC
  EXPECT_EQ(formatMeetingDate(firstHalfPast, "YYYY-MM-DD HH:mm ZZ", newYork), "2025-11-02 01:30 -0400");
  EXPECT_EQ(formatMeetingDate(firstHalfPast.adding(3600), "YYYY-MM-DD HH:mm ZZ", newYork), "2025-11-02 01:30 -0500");

  // Lord Howe moves by half an hour; Chatham sits at +13:45 in its summer.
  EXPECT_EQ(formatMeetingDate(Date::fromUnix(1735689600), "Z", zone("Australia/Lord_Howe")), "+11:00");
  EXPECT_EQ(formatMeetingDate(Date::fromUnix(1735689600), "Z", zone("Pacific/Chatham")), "+13:45");
}

// The date key of a meeting is the local day, which differs from the UTC day
// near midnight.
TEST(MeetingDateFormat, TheDayIsTheDayOfTheGivenZone) {
  const Date lateInUtc = at("UTC", 2025, 6, 12, 23, 30);
  EXPECT_EQ(formatMeetingDate(lateInUtc, "YYYY-MM-DD", zone("UTC")), "2025-06-12");
  EXPECT_EQ(formatMeetingDate(lateInUtc, "YYYY-MM-DD", zone("Asia/Tokyo")), "2025-06-13");
  EXPECT_EQ(formatMeetingDate(lateInUtc, "YYYY-MM-DD", zone("America/Los_Angeles")), "2025-06-12");
  EXPECT_EQ(formatMeetingDate(lateInUtc, "HHmm", zone("America/Los_Angeles")), "1630");
}

}  // namespace
}  // namespace wf
