#include "platform/base/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

using test::zone;

TEST(CalendarTest, IsoWeeksAtYearBoundariesDependOnTheZone) {
  // Expected values from Python's datetime.isocalendar() with zoneinfo.
  struct Case {
    const char* zone;
    const char* instant;
    double secondsSince2001;
    int yearForWeek;
    int week;
  };
  const Case cases[] = {
      {"Pacific/Auckland", "2015-12-31T23:30Z", 473297400, 2015, 53},  // local 2016-01-01 12:30 Fri
      {"Pacific/Auckland", "2016-01-03T12:00Z", 473515200, 2016, 1},   // local 2016-01-04 01:00 Mon
      {"Pacific/Auckland", "2016-01-04T00:30Z", 473560200, 2016, 1},   // local 2016-01-04 13:30 Mon
      {"Pacific/Auckland", "2020-12-31T12:00Z", 631108800, 2020, 53},  // local 2021-01-01 01:00 Fri
      {"Pacific/Auckland", "2021-01-03T23:30Z", 631409400, 2021, 1},   // local 2021-01-04 12:30 Mon
      {"Pacific/Auckland", "2021-01-04T09:00Z", 631443600, 2021, 1},   // local 2021-01-04 22:00 Mon
      {"Pacific/Auckland", "2024-12-29T20:00Z", 757195200, 2025, 1},   // local 2024-12-30 09:00 Mon
      {"Pacific/Auckland", "2024-12-30T05:00Z", 757227600, 2025, 1},   // local 2024-12-30 18:00 Mon
      {"Pacific/Auckland", "2025-12-28T23:00Z", 788655600, 2026, 1},   // local 2025-12-29 12:00 Mon
      {"Pacific/Auckland", "2026-01-01T00:30Z", 788920200, 2026, 1},   // local 2026-01-01 13:30 Thu
      {"Pacific/Auckland", "2027-01-03T11:30Z", 820668600, 2027, 1},   // local 2027-01-04 00:30 Mon
      {"Pacific/Auckland", "2027-01-03T10:30Z", 820665000, 2026, 53},  // local 2027-01-03 23:30 Sun
      {"America/Los_Angeles", "2015-12-31T23:30Z", 473297400, 2015, 53},  // local 2015-12-31 15:30 Thu
      {"America/Los_Angeles", "2016-01-03T12:00Z", 473515200, 2015, 53},  // local 2016-01-03 04:00 Sun
      {"America/Los_Angeles", "2016-01-04T00:30Z", 473560200, 2015, 53},  // local 2016-01-03 16:30 Sun
      {"America/Los_Angeles", "2020-12-31T12:00Z", 631108800, 2020, 53},  // local 2020-12-31 04:00 Thu
      {"America/Los_Angeles", "2021-01-03T23:30Z", 631409400, 2020, 53},  // local 2021-01-03 15:30 Sun
      {"America/Los_Angeles", "2021-01-04T09:00Z", 631443600, 2021, 1},   // local 2021-01-04 01:00 Mon
      {"America/Los_Angeles", "2024-12-29T20:00Z", 757195200, 2024, 52},  // local 2024-12-29 12:00 Sun
      {"America/Los_Angeles", "2024-12-30T05:00Z", 757227600, 2024, 52},  // local 2024-12-29 21:00 Sun
      {"America/Los_Angeles", "2025-12-28T23:00Z", 788655600, 2025, 52},  // local 2025-12-28 15:00 Sun
      {"America/Los_Angeles", "2026-01-01T00:30Z", 788920200, 2026, 1},   // local 2025-12-31 16:30 Wed
      {"America/Los_Angeles", "2027-01-03T11:30Z", 820668600, 2026, 53},  // local 2027-01-03 03:30 Sun
      {"America/Los_Angeles", "2027-01-03T10:30Z", 820665000, 2026, 53},  // local 2027-01-03 02:30 Sun
  };
  for (const auto& c : cases) {
    auto parts = Calendar::iso8601(zone(c.zone)).components(Date{c.secondsSince2001});
    EXPECT_EQ(parts.yearForWeekOfYear, c.yearForWeek) << c.zone << " " << c.instant;
    EXPECT_EQ(parts.weekOfYear, c.week) << c.zone << " " << c.instant;
  }
}

TEST(CalendarTest, GregorianWeeksStartOnSunday) {
  // 2027-01-03 (a Sunday) 12:00 UTC: week 2 by Sunday-first rules, week 53
  // of 2026 by ISO rules.
  Date sunday{820670400};
  EXPECT_EQ(Calendar::gregorian(TimeZone::utc()).components(sunday).weekOfYear, 2);
  EXPECT_EQ(Calendar::iso8601(TimeZone::utc()).components(sunday).weekOfYear, 53);
}

TEST(CalendarTest, ComponentsAndDateFromComponents) {
  // 2025-06-12T12:05:09Z is a Thursday; 14:05:09 in Berlin.
  Date instant{771422709};
  auto berlin = Calendar::gregorian(zone("Europe/Berlin"));
  DateComponents expected{.year = 2025, .month = 6, .day = 12, .hour = 14, .minute = 5, .second = 9, .weekday = 5,
                          .weekOfYear = 24, .yearForWeekOfYear = 2025};
  EXPECT_EQ(berlin.components(instant), expected);
  EXPECT_EQ(berlin.date(2025, 6, 12, 14, 5, 9), instant);

  auto tokyo = Calendar::gregorian(zone("Asia/Tokyo")).components(instant);
  EXPECT_EQ(tokyo.hour, 21);

  // Month 13 rolls into the next year; 02:30 skipped by the spring-forward
  // change reads as 03:30 summer time (01:30 UTC).
  EXPECT_EQ(berlin.date(2025, 13, 1), berlin.date(2026, 1, 1));
  EXPECT_EQ(berlin.date(2025, 3, 30, 2, 30), berlin.date(2025, 3, 30, 3, 30));
  EXPECT_EQ(berlin.date(2025, 3, 30, 2, 30)->secondsSinceReferenceDate, 764991000);
}

TEST(CalendarTest, DaylightSavingDays) {
  struct Case {
    const char* name;
    const char* zone;
    double noon;           // local noon of the day
    double previousNoon;   // local noon of the day before
    double startOfDay;
    double nextStartOfDay;
  };
  // Expected values from Python's zoneinfo.
  const Case cases[] = {
      {"Berlin spring forward (23 h)", "Europe/Berlin", 765021600, 764938800, 764982000, 765064800},
      {"Berlin fall back (25 h)", "Europe/Berlin", 783169200, 783079200, 783122400, 783212400},
      {"New York spring forward", "America/New_York", 763228800, 763146000, 763189200, 763272000},
      // Clocks went from 00:00 to 01:00: the day starts at 01:00 local.
      {"Sao Paulo midnight skipped", "America/Sao_Paulo", 563032800, 562950000, 562993200, 563076000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto calendar = Calendar::gregorian(zone(c.zone));
    Date noon{c.noon};
    EXPECT_EQ(calendar.startOfDay(noon), Date{c.startOfDay});
    EXPECT_EQ(calendar.startOfDay(Date{c.startOfDay}), Date{c.startOfDay});
    EXPECT_EQ(calendar.startOfDay(Date{c.nextStartOfDay - 1}), Date{c.startOfDay});
    // Adding a calendar day keeps the wall-clock time, whatever the day's length.
    EXPECT_EQ(calendar.addingDays(Date{c.previousNoon}, 1), noon);
    EXPECT_EQ(calendar.addingDays(noon, -1), Date{c.previousNoon});
    EXPECT_EQ(calendar.startOfDay(*calendar.addingDays(Date{c.startOfDay}, 1)), Date{c.nextStartOfDay});
    EXPECT_TRUE(calendar.isSameDay(noon, Date{c.startOfDay}));
    EXPECT_FALSE(calendar.isSameDay(noon, Date{c.nextStartOfDay}));
    EXPECT_FALSE(calendar.isSameDay(noon, Date{c.previousNoon}));
  }
}

TEST(CalendarTest, SameDayDependsOnTheZone) {
  Date lateUtc{788920200 - 3600};  // 2025-12-31T23:30Z
  Date nextMorningUtc{788920200 + 8 * 3600};
  EXPECT_FALSE(Calendar::gregorian(TimeZone::utc()).isSameDay(lateUtc, nextMorningUtc));
  EXPECT_TRUE(Calendar::gregorian(zone("Asia/Tokyo")).isSameDay(lateUtc, nextMorningUtc));
  EXPECT_EQ(Calendar::gregorian(zone("Asia/Tokyo")).timeZone().identifier(), "Asia/Tokyo");
}

TEST(CalendarTest, LocaleCalendarsCountTheirOwnYears) {
  Date instant{771422709};
  EXPECT_EQ(Calendar::forLocale(Locale("th_TH"), TimeZone::utc()).components(instant).year, 2568);
  EXPECT_EQ(Calendar::forLocale(Locale("th_TH@calendar=gregorian"), TimeZone::utc()).components(instant).year, 2025);
  EXPECT_EQ(Calendar::forLocale(Locale::posix(), TimeZone::utc()).components(instant).year, 2025);
}

TEST(CalendarTest, OneCalendarServesSeveralThreads) {
  const auto calendar = Calendar::iso8601(zone("Europe/Berlin"));
  std::vector<int> mismatches(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int day = 0; day < 500; ++day) {
        Date noon = *calendar.date(2025, 1, 1 + day, 12);
        auto parts = calendar.components(noon);
        if (parts.hour != 12 || calendar.startOfDay(noon) != *calendar.date(2025, 1, 1 + day)) ++mismatches[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : mismatches) EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace wf
