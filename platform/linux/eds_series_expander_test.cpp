// A series that began long ago is restarted shortly before the window; the
// occurrences must be those of an expansion that walks from its very first
// one: the service's own, and the plain libical one the other calendar
// tests hold the service against. For rules that repeat more often than
// daily (where the rhythm is easiest to lose), across the days clocks
// change, with daily and weekly rules beside them, counted rules, several
// rules and an excluding one, and events whose length is a DURATION.
//
// A series that repeats every minute or second is cut at the bound, its
// earliest occurrences kept, and its occurrences share one copy of what the
// event says about itself. Whatever its rule, length, count or start, the
// walks of one series stay within the search bound, the service's too.
#include "platform/linux/eds_series_expander.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "tests/support/case_name.h"
#include "tests/support/ical_reference_occurrences.h"
#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

struct SeriesCase {
  const char* name;
  // DTSTART, RRULE and optionally DTEND lines of the one event.
  const char* lines;
  // The window: days in the shown zone, the end excluded.
  const char* shownIn;
  int fromYear, fromMonth, fromDay, toYear, toMonth, toDay;
  // Plain libical steps a floating start on the shown zone's wall clock,
  // the service like a start in that zone, and the plain expansion reads
  // one RRULE and no EXRULE: only the service's own walk from the start is
  // the measure then.
  bool serviceOnly = false;
};

const SeriesCase seriesCases[] = {
    {"every 7 hours from a UTC start, the week summer time begins in Berlin",
     "DTSTART:20240101T000000Z\nDTEND:20240101T003000Z\nRRULE:FREQ=HOURLY;INTERVAL=7", "Europe/Berlin", 2026, 3,
     27, 2026, 3, 31},
    {"every 5 hours from a UTC start, the week summer time begins in Berlin",
     "DTSTART:20240101T000000Z\nRRULE:FREQ=HOURLY;INTERVAL=5", "Europe/Berlin", 2026, 3, 27, 2026, 3, 31},
    {"every 7 hours in Berlin's own zone, across the spring change",
     "DTSTART;TZID=Europe/Berlin:20240101T093000\nDTEND;TZID=Europe/Berlin:20240101T100000\n"
     "RRULE:FREQ=HOURLY;INTERVAL=7",
     "Europe/Berlin", 2026, 3, 28, 2026, 3, 31},
    {"every 11 hours in New York, across the autumn change",
     "DTSTART;TZID=America/New_York:20230115T080000\nRRULE:FREQ=HOURLY;INTERVAL=11", "America/New_York", 2026, 10,
     31, 2026, 11, 3},
    {"every hour with an end date, shown in Tokyo",
     "DTSTART;TZID=Europe/London:20250105T081500\nRRULE:FREQ=HOURLY;UNTIL=20260302T120000Z", "Asia/Tokyo", 2026, 3,
     1, 2026, 3, 3},
    {"every 45 minutes in Berlin, across the autumn change",
     "DTSTART;TZID=Europe/Berlin:20250601T101000\nRRULE:FREQ=MINUTELY;INTERVAL=45", "Europe/Berlin", 2026, 10, 24,
     2026, 10, 27},
    {"every 50 minutes from a UTC start", "DTSTART:20250301T000000Z\nRRULE:FREQ=MINUTELY;INTERVAL=50", "Europe/Berlin",
     2026, 3, 28, 2026, 3, 30},
    {"every 7,777 seconds in Berlin, across the spring change",
     "DTSTART;TZID=Europe/Berlin:20260101T000000\nRRULE:FREQ=SECONDLY;INTERVAL=7777", "Europe/Berlin", 2026, 3, 28,
     2026, 3, 30},
    {"every 5 hours in Sydney, across the April change", "DTSTART;TZID=Australia/Sydney:20240210T083000\nRRULE:FREQ=HOURLY;INTERVAL=5",
     "Australia/Sydney", 2026, 4, 4, 2026, 4, 7},
    {"every 3 hours from a start in the hour the autumn change repeats",
     "DTSTART;TZID=Europe/Berlin:20241027T023000\nRRULE:FREQ=HOURLY;INTERVAL=3", "Europe/Berlin", 2026, 3, 27, 2026, 3,
     31},
    {"every 7 hours from a floating start, across the spring change",
     "DTSTART:20240101T000000\nRRULE:FREQ=HOURLY;INTERVAL=7", "Europe/Berlin", 2026, 3, 27, 2026, 3, 31, true},
    {"every 5 hours from a floating start, across the autumn change",
     "DTSTART:20240101T000000\nRRULE:FREQ=HOURLY;INTERVAL=5", "Europe/Berlin", 2026, 10, 24, 2026, 10, 27, true},
    {"every 7 hours at a quarter past and a quarter to",
     "DTSTART:20240101T001500Z\nRRULE:FREQ=HOURLY;INTERVAL=7;BYMINUTE=15,45", "Europe/Berlin", 2026, 3, 27, 2026, 3,
     31},
    {"every 3 days in Berlin's own zone, across the spring change",
     "DTSTART;TZID=Europe/Berlin:20240101T090000\nRRULE:FREQ=DAILY;INTERVAL=3", "Europe/Berlin", 2026, 3, 20, 2026, 4,
     5},
    {"every 7 hours, ended long before the window",
     "DTSTART:20240101T000000Z\nRRULE:FREQ=HOURLY;INTERVAL=7;UNTIL=20240301T000000Z", "Europe/Berlin", 2026, 3, 27,
     2026, 3, 31},
    {"every half hour of weekday mornings since 2019, across the spring change",
     "DTSTART;TZID=Europe/Berlin:20190107T090000\nDTEND;TZID=Europe/Berlin:20190107T091500\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=30;BYDAY=MO,TU,WE,TH,FR;BYHOUR=9,10,11",
     "Europe/Berlin", 2026, 3, 26, 2026, 4, 1},
    {"every 2 hours on the hour and at half past in New York, across the autumn change",
     "DTSTART;TZID=America/New_York:20240105T000000\nRRULE:FREQ=HOURLY;INTERVAL=2;BYMINUTE=0,30", "America/New_York",
     2026, 10, 31, 2026, 11, 3},
    {"at nine and five each day, written as every 5 hours, in New York across the autumn change",
     "DTSTART;TZID=America/New_York:20240105T090000\nRRULE:FREQ=HOURLY;INTERVAL=5;BYHOUR=9,17", "America/New_York", 2026,
     10, 31, 2026, 11, 3},
    {"on the hour and at half past nine each day, written as every minute, across the spring change",
     "DTSTART;TZID=Europe/Berlin:20240105T090000\nRRULE:FREQ=MINUTELY;BYMINUTE=0,30;BYHOUR=9", "Europe/Berlin", 2026, 3,
     27, 2026, 3, 31},
    {"every quarter hour of six in the evening in New York, shown in Berlin, where that is midnight",
     "DTSTART;TZID=America/New_York:20240102T180000\nDTEND;TZID=America/New_York:20240102T181500\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=15;BYHOUR=18",
     "Europe/Berlin", 2026, 3, 2, 2026, 3, 4},
    {"on the hour and half past six in the evening in New York, shown in Berlin, where that is midnight",
     "DTSTART;TZID=America/New_York:20240102T180000\nRRULE:FREQ=HOURLY;BYHOUR=18;BYMINUTE=0,30", "Europe/Berlin",
     2026, 3, 2, 2026, 3, 4},
    {"every minute of noon on Mondays and Wednesdays",
     "DTSTART;TZID=Europe/Berlin:20240102T120000\nRRULE:FREQ=MINUTELY;BYHOUR=12;BYDAY=MO,WE", "Europe/Berlin", 2026, 3, 2,
     2026, 3, 10},
    {"every 7 hours, 4,000 times, across the spring change",
     "DTSTART;TZID=Europe/Berlin:20240101T093000\nRRULE:FREQ=HOURLY;INTERVAL=7;COUNT=4000", "Europe/Berlin", 2026, 3,
     27, 2026, 3, 31},
    {"every 7 hours, 2,500 times, the count running out in the window",
     "DTSTART:20240101T000000Z\nRRULE:FREQ=HOURLY;INTERVAL=7;COUNT=2500", "Europe/Berlin", 2025, 12, 28, 2026, 1, 2},
    {"every 7 hours, 2,000 times, ended before the window",
     "DTSTART:20240101T000000Z\nRRULE:FREQ=HOURLY;INTERVAL=7;COUNT=2000", "Europe/Berlin", 2026, 3, 27, 2026, 3, 31},
    {"on weekdays, 2,000 times, since 2019",
     "DTSTART;TZID=Europe/Berlin:20190107T091500\nDTEND;TZID=Europe/Berlin:20190107T093000\n"
     "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=2000",
     "Europe/Berlin", 2026, 3, 23, 2026, 4, 6},
    {"on the last weekday of the month, 100 times, since 2020",
     "DTSTART;TZID=Europe/London:20200131T160000\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=100",
     "Europe/London", 2026, 3, 1, 2026, 5, 1},
    {"two weekly rules without the first Monday of each month, since 2019",
     "DTSTART;TZID=Europe/Berlin:20190107T100000\nDTEND;TZID=Europe/Berlin:20190107T110000\n"
     "RRULE:FREQ=WEEKLY;BYDAY=MO\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=WE\nEXRULE:FREQ=MONTHLY;BYDAY=1MO",
     "Europe/Berlin", 2026, 3, 1, 2026, 4, 1, true},
    {"every 20 minutes and every half hour but every hour, since 2024",
     "DTSTART:20240101T000000Z\nRRULE:FREQ=MINUTELY;INTERVAL=20\nRRULE:FREQ=MINUTELY;INTERVAL=30\n"
     "EXRULE:FREQ=HOURLY",
     "Europe/Berlin", 2026, 3, 28, 2026, 3, 30, true},
    {"five days a year written as a DURATION, on the fourth",
     "DTSTART;VALUE=DATE:20201220\nDURATION:P5D\nRRULE:FREQ=YEARLY", "Europe/Berlin", 2026, 12, 23, 2026, 12, 24},
    {"three and a half days a week written as a DURATION, on the fourth",
     "DTSTART;TZID=Europe/Berlin:20240101T100000\nDURATION:P3DT12H\nRRULE:FREQ=WEEKLY", "Europe/Berlin", 2026, 3, 26,
     2026, 3, 27},
    {"every 5 hours for 90 minutes written as a DURATION, across the autumn change",
     "DTSTART;TZID=America/New_York:20230115T080000\nDURATION:PT1H30M\nRRULE:FREQ=HOURLY;INTERVAL=5",
     "America/New_York", 2026, 10, 31, 2026, 11, 3},
    {"a birthday of the Chinese calendar, counted from 1990, at the new year",
     "DTSTART;VALUE=DATE:19900127\nRRULE:RSCALE=CHINESE;FREQ=YEARLY;COUNT=100", "Asia/Shanghai", 2027, 2, 5, 2027, 2,
     8},
    {"the first of every Chinese month since 2000, at the new year",
     "DTSTART;VALUE=DATE:20000206\nRRULE:RSCALE=CHINESE;FREQ=MONTHLY", "Asia/Shanghai", 2027, 2, 5, 2027, 2, 8},
    {"every Chinese day at nine since 2024", "DTSTART;TZID=Asia/Shanghai:20240101T090000\nRRULE:RSCALE=CHINESE;FREQ=DAILY",
     "Asia/Shanghai", 2027, 2, 5, 2027, 2, 8},
};

// Counted series that began long ago, seen over the meetings' week from 23
// December 2026 in Berlin unless said otherwise: their count is carried to
// the window however the rule steps, so none is left out, and one whose
// count runs out in the window ends where the service's own walk ends it.
const SeriesCase countedSeriesCases[] = {
    {"all day each Christmas, 300 times, since 1880", "DTSTART;VALUE=DATE:18801225\nRRULE:FREQ=YEARLY;COUNT=300",
     "Europe/Berlin", 2026, 12, 23, 2026, 12, 31},
    {"office half-hours on weekday mornings, 20,000 times, since 2022",
     "DTSTART;TZID=Europe/Berlin:20220103T090000\nDTEND;TZID=Europe/Berlin:20220103T093000\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=30;BYHOUR=9,10,11;BYDAY=MO,TU,WE,TH,FR;COUNT=20000",
     "Europe/Berlin", 2026, 12, 23, 2026, 12, 31},
    {"office quarter-hours from eight to five on weekdays, 90,000 times, since 2019",
     "DTSTART;TZID=Europe/Berlin:20190107T080000\nDTEND;TZID=Europe/Berlin:20190107T081500\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=15;BYHOUR=8,9,10,11,12,13,14,15,16;BYDAY=MO,TU,WE,TH,FR;COUNT=90000",
     "Europe/Berlin", 2026, 12, 23, 2026, 12, 31},
    {"a birthday, 100 times, since 1950", "DTSTART;VALUE=DATE:19500612\nRRULE:FREQ=YEARLY;COUNT=100", "Europe/Berlin",
     2026, 6, 8, 2026, 6, 16},
    {"the 15th of each month, 1,600 times, since 1900",
     "DTSTART;TZID=Europe/Berlin:19000115T100000\nRRULE:FREQ=MONTHLY;COUNT=1600", "Europe/Berlin", 2027, 1, 10, 2027,
     1, 18},
    {"on weekdays, 10,000 times, since 1990",
     "DTSTART;TZID=Europe/Berlin:19900101T090000\nRRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=10000", "Europe/Berlin",
     2026, 12, 23, 2026, 12, 31},
    {"office hours on weekdays, 30,000 times, since 2020",
     "DTSTART;TZID=Europe/Berlin:20200106T090000\n"
     "RRULE:FREQ=HOURLY;BYHOUR=9,10,11,12,13,14,15,16;BYDAY=MO,TU,WE,TH,FR;COUNT=30000",
     "Europe/Berlin", 2026, 12, 23, 2026, 12, 31},
    {"office half-hours from a start at half past seven, which the rule's hours leave out",
     "DTSTART;TZID=Europe/Berlin:20220103T073000\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=30;BYHOUR=9,10,11;BYDAY=MO,TU,WE,TH,FR;COUNT=20000",
     "Europe/Berlin", 2026, 12, 23, 2026, 12, 31},
    {"office half-hours, the count running out in the window",
     "DTSTART;TZID=Europe/Berlin:20220103T090000\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=30;BYHOUR=9,10,11;BYDAY=MO,TU,WE,TH,FR;COUNT=20000",
     "Europe/Berlin", 2034, 10, 9, 2034, 10, 17},
    {"office quarter-hours, across the spring change",
     "DTSTART;TZID=Europe/Berlin:20190107T080000\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=15;BYHOUR=8,9,10,11,12,13,14,15,16;BYDAY=MO,TU,WE,TH,FR;COUNT=90000",
     "Europe/Berlin", 2027, 3, 24, 2027, 4, 1},
    {"office half-hours in New York, shown in Berlin across New York's spring change",
     "DTSTART;TZID=America/New_York:20220103T090000\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=30;BYHOUR=9,10,11,16,17;BYDAY=MO,TU,WE,TH,FR;COUNT=20000",
     "Europe/Berlin", 2027, 3, 10, 2027, 3, 18},
    {"every 20 minutes of the small hours, 40,000 times, across the autumn change",
     "DTSTART;TZID=Europe/Berlin:20260101T000000\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=20;BYHOUR=1,2,3;COUNT=40000",
     "Europe/Berlin", 2026, 10, 21, 2026, 10, 29},
    {"on the hour and half past at nine on the first of the month, from a UTC start",
     "DTSTART:20200101T090000Z\nRRULE:FREQ=MINUTELY;BYMINUTE=0,30;BYHOUR=9;BYMONTHDAY=1;COUNT=500",
     "Europe/Berlin", 2026, 11, 28, 2026, 12, 6},
};

void PrintTo(const SeriesCase& c, std::ostream* out) { *out << c.name; }

// The service's own expansion of the series, walked from its very start.
struct WalkedFromStart {
  const EdsSeriesExpander* expander;
  Date windowStart, windowEnd;
  std::vector<test::ReferenceOccurrence> found;
};

gboolean collectWalked(ICalComponent*, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
  auto& walk = *static_cast<WalkedFromStart*>(data);
  const bool allDay = i_cal_time_is_date(start);
  const Date from = walk.expander->instant(start);
  Date to = end && !i_cal_time_is_null_time(end) ? walk.expander->instant(end) : from;
  // All-day events end one second before the midnight after their last day.
  if (allDay) to = to.adding(-1);
  const bool overlaps = from == to ? (from >= walk.windowStart && from < walk.windowEnd)
                                   : (from < walk.windowEnd && to > walk.windowStart);
  if (overlaps) walk.found.push_back({"series", "Series", from, to, allDay});
  return TRUE;
}

ICalTimezone* builtinZone(const gchar* tzid, gpointer, GCancellable*, GError**) {
  return i_cal_timezone_get_builtin_timezone(tzid);
}

std::string calendarText(const SeriesCase& c) {
  return std::string("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Wrenfold//Tests//EN\nBEGIN:VEVENT\nUID:series\n"
                     "SUMMARY:Series\n") +
         c.lines + "\nEND:VEVENT\nEND:VCALENDAR\n";
}

class EdsSeriesExpanderTest : public testing::TestWithParam<SeriesCase> {};

TEST_P(EdsSeriesExpanderTest, RestartingNearTheWindowKeepsTheSeriesRhythm) {
  const SeriesCase& c = GetParam();
  const TimeZone shown = test::zone(c.shownIn);
  const Date start = test::at(shown, c.fromYear, c.fromMonth, c.fromDay);
  const Date end = test::at(shown, c.toYear, c.toMonth, c.toDay);
  const std::string text = calendarText(c);
  DiagnosticCapture log;

  auto calendar = GRef<ICalComponent>::adopt(i_cal_component_new_from_string(text.c_str()));
  ASSERT_TRUE(calendar);
  EdsSeries series;
  series.master = GRef<ICalComponent>::adopt(i_cal_component_get_first_component(calendar.get(), I_CAL_VEVENT_COMPONENT));
  ASSERT_TRUE(series.master);
  EdsSeriesExpander expander(start, end, shown,
                             [](const char* tzid) { return i_cal_timezone_get_builtin_timezone(tzid); });
  std::vector<test::ReferenceOccurrence> found;
  for (const auto& e : expander.expand(series))
    found.push_back({e.details->externalIdentifier.value_or(""), e.details->title.value_or(""), e.start, e.end, e.isAllDay});
  std::sort(found.begin(), found.end());

  WalkedFromStart walk{&expander, start, end, {}};
  auto from = GRef<ICalTime>::adopt(i_cal_time_new_from_timet_with_zone(
      static_cast<time_t>(start.adding(-86400).unixSeconds()), FALSE, i_cal_timezone_get_utc_timezone()));
  auto to = GRef<ICalTime>::adopt(i_cal_time_new_from_timet_with_zone(static_cast<time_t>(end.unixSeconds()), FALSE,
                                                                      i_cal_timezone_get_utc_timezone()));
  ASSERT_TRUE(e_cal_recur_generate_instances_sync(series.master.get(), from.get(), to.get(), collectWalked, &walk,
                                                  builtinZone, nullptr,
                                                  i_cal_timezone_get_builtin_timezone(c.shownIn), nullptr, nullptr));
  std::sort(walk.found.begin(), walk.found.end());
  EXPECT_EQ(found, walk.found);
  if (!c.serviceOnly) {
    EXPECT_EQ(found, test::referenceOccurrences(text, start, end, c.shownIn));
  }
  // Nothing was left out or cut.
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rules, EdsSeriesExpanderTest, testing::ValuesIn(seriesCases), test::CaseName{});
INSTANTIATE_TEST_SUITE_P(CountedSeries, EdsSeriesExpanderTest, testing::ValuesIn(countedSeriesCases),
                         test::CaseName{});

// ---- The bound on what one series yields ----

constexpr std::size_t bound = EdsSeriesExpander::maxOccurrencesOfOneSeries;

// The longest window the meetings ask for: today and seven days ahead.
const TimeZone shownInBerlin = test::zone("Europe/Berlin");
const Date weekStart = test::at(shownInBerlin, 2026, 3, 2);
const Date weekEnd = test::at(shownInBerlin, 2026, 3, 10);

std::string eventText(const std::string& lines) {
  return "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Wrenfold//Tests//EN\nBEGIN:VEVENT\nUID:dense@example.com\n"
         "SUMMARY:Dense\n" +
         lines + "\nEND:VEVENT\nEND:VCALENDAR\n";
}

// The occurrences of the one event in `text` over [start, end), by start.
std::vector<CalendarEvent> expandOver(const std::string& text, Date start, Date end,
                                      EdsSeriesExpander::Work* work = nullptr) {
  auto calendar = GRef<ICalComponent>::adopt(i_cal_component_new_from_string(text.c_str()));
  EdsSeries series;
  series.master = GRef<ICalComponent>::adopt(i_cal_component_get_first_component(calendar.get(), I_CAL_VEVENT_COMPONENT));
  if (!series.master) throw std::invalid_argument("no event in the text");
  EdsSeriesExpander expander(start, end, shownInBerlin,
                             [](const char* tzid) { return i_cal_timezone_get_builtin_timezone(tzid); }, work);
  auto found = expander.expand(series);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  return found;
}

// The occurrences of the one event in `text` over the week, by start.
std::vector<CalendarEvent> expandWeek(const std::string& text) { return expandOver(text, weekStart, weekEnd); }

// The occurrences hold one copy of the details between them, and nothing
// else holds it.
bool shareOneCopy(const std::vector<CalendarEvent>& occurrences) {
  const auto& first = occurrences.front().details.owner();
  return static_cast<std::size_t>(first.use_count()) == occurrences.size() &&
         std::all_of(occurrences.begin(), occurrences.end(),
                     [&](const CalendarEvent& e) { return e.details.owner() == first; });
}

const std::string cutLine = "[Wrenfold] Could not expand the calendar event dense@example.com: more than " +
                            std::to_string(bound) + " occurrences in the window, only the first " +
                            std::to_string(bound) + " are kept";

TEST(EdsSeriesBound, AMinutelySeriesWithAMegabyteDescriptionKeepsTheBoundAndOneCopyOfIt) {
  const std::string description(1 << 20, 'x');
  DiagnosticCapture log;
  const auto found =
      expandWeek(eventText("DTSTART:20260101T000000Z\nDTEND:20260101T000100Z\nRRULE:FREQ=MINUTELY\nDESCRIPTION:" +
                           description));
  ASSERT_EQ(found.size(), bound);
  EXPECT_EQ(found.front().start, weekStart);
  EXPECT_EQ(found.back().start, weekStart.adding(60.0 * (bound - 1)));
  EXPECT_TRUE(shareOneCopy(found));
  EXPECT_EQ(found.front().details->notes, description);
  EXPECT_EQ(log.lines(), std::vector<std::string>{cutLine});
}

// Every way a series can yield more than the bound in the window: its
// earliest occurrences are kept, `step` seconds apart from `first`.
struct DenseCase {
  const char* name;
  std::string lines;
  Date first;
  double step;
};

// An extra date every second from 08:00 UTC on 3 March.
std::string extraDatesEverySecond(int count) {
  std::string lines = "DTSTART:20260303T080000Z";
  for (int i = 1; i < count; ++i) {
    char date[64];
    std::snprintf(date, sizeof date, "\nRDATE:20260303T08%02d%02dZ", i / 60, i % 60);
    lines += date;
  }
  return lines;
}

const DenseCase denseCases[] = {
    {"every second since January", "DTSTART:20260101T000000Z\nRRULE:FREQ=SECONDLY", weekStart, 1},
    {"every second from a start inside the window",
     "DTSTART;TZID=Europe/Berlin:20260304T120000\nRRULE:FREQ=SECONDLY", test::at(shownInBerlin, 2026, 3, 4, 12), 1},
    {"every second, a million times", "DTSTART:20260301T230000Z\nRRULE:FREQ=SECONDLY;COUNT=1000000", weekStart, 1},
    {"every second of nine o'clock", "DTSTART;TZID=Europe/Berlin:20260301T090000\nRRULE:FREQ=SECONDLY;BYHOUR=9",
     test::at(shownInBerlin, 2026, 3, 2, 9), 1},
    {"every minute, each lasting a day", "DTSTART:20260101T000000Z\nDTEND:20260102T000000Z\nRRULE:FREQ=MINUTELY",
     weekStart.adding(-86400 + 60), 60},
    {"an extra date every second for an hour", extraDatesEverySecond(3600), test::at(TimeZone::utc(), 2026, 3, 3, 8),
     1},
};

void PrintTo(const DenseCase& c, std::ostream* out) { *out << c.name; }

class EdsSeriesBound : public testing::TestWithParam<DenseCase> {};

TEST_P(EdsSeriesBound, KeepsTheEarliestOccurrencesUpToTheBound) {
  const DenseCase& c = GetParam();
  DiagnosticCapture log;
  const auto found = expandWeek(eventText(c.lines));
  ASSERT_EQ(found.size(), bound);
  for (std::size_t i = 0; i < found.size(); ++i) {
    ASSERT_EQ(found[i].start, c.first.adding(c.step * static_cast<double>(i))) << "occurrence " << i;
  }
  EXPECT_TRUE(shareOneCopy(found));
  EXPECT_EQ(log.lines(), std::vector<std::string>{cutLine});
}

INSTANTIATE_TEST_SUITE_P(Series, EdsSeriesBound, testing::ValuesIn(denseCases), test::CaseName{});

TEST(EdsSeriesBound, ASeriesJustWithinTheBoundIsKeptWhole) {
  DiagnosticCapture log;
  // Every five minutes, day and night, for a week.
  const auto found = expandWeek(eventText("DTSTART;TZID=Europe/Berlin:20260302T000000\n"
                                          "RRULE:FREQ=MINUTELY;INTERVAL=5;COUNT=" +
                                          std::to_string(bound)));
  ASSERT_EQ(found.size(), bound);
  EXPECT_TRUE(shareOneCopy(found));
  EXPECT_TRUE(log.lines().empty());
}

// ---- The bound on the search of one series ----

constexpr std::size_t searchBound = EdsSeriesExpander::maxSearchOfOneSeries;

// Invites a person may receive or subscribe to, seen over a day or over the
// meetings' week from 23 December 2026 in Berlin (a Wednesday): rules that
// repeat every second or minute whose occurrences last longer than the time
// between them, that began long ago with a count, that can never or only
// rarely yield, with several rules or an excluding one. Each is walked
// within the search bound, the service's expansion too, and the service
// gathers no more than the bound keeps and as many again for those it
// drops; what is kept is the earliest occurrences (`gaps` seconds apart,
// over and over), as far as the search went.
const Date december23 = test::at(shownInBerlin, 2026, 12, 23);

struct SearchCase {
  const char* name;
  std::string lines;
  int days;
  // What is kept: `count` occurrences (at most that many when `atMost`)
  // from `first`, the gaps between them repeating.
  std::size_t count;
  Date first;
  std::vector<double> gaps;
  bool atMost = false;
  // The line logged, if any.
  std::string logged;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

std::string cutLineOf(const std::string& uid) {
  return "[Wrenfold] Could not expand the calendar event " + uid + ": more than " + std::to_string(bound) +
         " occurrences in the window, only the first " + std::to_string(bound) + " are kept";
}

std::string searchLineOf(const std::string& uid, std::size_t kept) {
  return "[Wrenfold] Could not expand the calendar event " + uid + ": its rules need more than " +
         std::to_string(searchBound) + " steps to search the window; " +
         (kept == 0 ? std::string("none of its occurrences were found in them")
                    : "only the " + std::to_string(kept) + " occurrences found in them are kept");
}

// An extra date every second for four hours from 08:00 UTC the day before
// the window, each lasting a day: all of them run into its first second.
std::string extraDatesLastingADay() {
  std::string lines = "DTSTART:20261222T080000Z\nDURATION:P1D";
  for (int i = 1; i < 4 * 3600; ++i) {
    char date[64];
    std::snprintf(date, sizeof date, "\nRDATE:20261222T%02d%02d%02dZ", 8 + i / 3600, i / 60 % 60, i % 60);
    lines += date;
  }
  return lines;
}

const std::string dense = cutLineOf("dense@example.com");

const SearchCase searchCases[] = {
    {"every second, lasting an hour, over a day",
     "DTSTART:20261201T000000Z\nDTEND:20261201T010000Z\nRRULE:FREQ=SECONDLY", 1, bound, december23.adding(-3600 + 1),
     {1}, false, dense},
    {"every second, lasting three hours, over a day",
     "DTSTART:20261201T000000Z\nDTEND:20261201T030000Z\nRRULE:FREQ=SECONDLY", 1, bound,
     december23.adding(-3 * 3600 + 1), {1}, false, dense},
    {"every second, lasting six hours, over a day",
     "DTSTART:20261201T000000Z\nDTEND:20261201T060000Z\nRRULE:FREQ=SECONDLY", 1, bound,
     december23.adding(-6 * 3600 + 1), {1}, false, dense},
    {"every second, lasting six hours written as a DURATION, over a day",
     "DTSTART:20261201T000000Z\nDURATION:PT6H\nRRULE:FREQ=SECONDLY", 1, bound, december23.adding(-6 * 3600 + 1), {1},
     false, dense},
    {"every second, lasting a day, over a day", "DTSTART:20261201T000000Z\nDTEND:20261202T000000Z\nRRULE:FREQ=SECONDLY",
     1, bound, december23.adding(-86400 + 1), {1}, false, dense},
    {"every minute, lasting a year, over the week",
     "DTSTART:20250101T000000Z\nDTEND:20260101T000000Z\nRRULE:FREQ=MINUTELY", 8, bound,
     december23.adding(-365 * 86400.0 + 60), {60}, false, dense},
    {"an extra date every second for four hours, each lasting a day", extraDatesLastingADay(), 8, bound,
     test::at(TimeZone::utc(), 2026, 12, 22, 8), {1}, false, dense},
    {"every minute, a hundred million times, from five years back",
     "DTSTART:20211223T000000Z\nRRULE:FREQ=MINUTELY;COUNT=100000000", 8, bound, december23, {60}, false, dense},
    {"every second, a hundred million times, from 30 days back",
     "DTSTART:20261123T000000Z\nRRULE:FREQ=SECONDLY;COUNT=100000000", 8, bound, december23, {1}, false, dense},
    {"every second, a hundred million times, from a year back",
     "DTSTART:20251223T000000Z\nRRULE:FREQ=SECONDLY;COUNT=100000000", 8, bound, december23, {1}, false, dense},
    {"every second, a million times, from a year back",
     "DTSTART:20251223T000000Z\nRRULE:FREQ=SECONDLY;COUNT=1000000", 8, 0, december23, {}, false, ""},
    {"every minute on 30 February", "DTSTART:20261201T000000Z\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", 8, 0,
     december23, {}, false, ""},
    {"every minute on 29 February", "DTSTART:20261201T000000Z\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29", 8, 0,
     december23, {}, false, ""},
    {"every second of March", "DTSTART:20261201T000000Z\nRRULE:FREQ=SECONDLY;BYMONTH=3", 8, 0, december23, {}, false,
     ""},
    {"every day on 30 February", "DTSTART:20201201T090000Z\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", 8, 0,
     december23, {}, false, ""},
    {"monthly on the sixth Monday", "DTSTART:20201201T090000Z\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6", 8, 0,
     december23, {}, false, ""},
    {"yearly on the tenth Monday of January",
     "DTSTART:20201201T090000Z\nRRULE:FREQ=YEARLY;BYMONTH=1;BYDAY=MO;BYSETPOS=10", 8, 0, december23, {}, false, ""},
    {"every minute on weekdays since 2021", "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY;BYDAY=MO,TU,WE,TH,FR", 8,
     bound, december23, {60}, false, dense},
    {"every second and third minute since 2021",
     "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY;INTERVAL=2\nRRULE:FREQ=MINUTELY;INTERVAL=3", 8, bound, december23,
     {120, 60, 60, 120}, false, dense},
    {"every minute but every fifth since 2021",
     "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY\nEXRULE:FREQ=MINUTELY;INTERVAL=5", 8, bound, december23.adding(60),
     {60, 60, 60, 120}, false, dense},
    // Counted by days to the window, like office hours.
    {"every minute on weekdays, a hundred million times, since 2021",
     "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY;BYDAY=MO,TU,WE,TH,FR;COUNT=100000000", 8, bound, december23, {60},
     false, dense},
    // Steps that do not fill a day evenly fall at other times each day: the
    // count cannot be carried by days, and walking it from the start takes
    // more than the search may.
    {"every 7 minutes on weekdays, a hundred million times, since 2021",
     "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY;INTERVAL=7;BYDAY=MO,TU,WE,TH,FR;COUNT=100000000", 8, 0,
     december23, {}, false, searchLineOf("dense@example.com", 0)},
    {"every second at the top of the hour", "DTSTART:20261201T000000Z\nRRULE:FREQ=SECONDLY;BYMINUTE=0;BYSECOND=0", 8,
     8 * 24, december23, {3600}, false, ""},
    {"every second of the first minute of the day",
     "DTSTART;TZID=Europe/Berlin:20261201T000000\nRRULE:FREQ=SECONDLY;BYHOUR=0;BYMINUTE=0", 8, 8 * 60, december23, {1},
     true, ""},
    {"every second of eleven at night", "DTSTART;TZID=Europe/Berlin:20261201T000000\nRRULE:FREQ=SECONDLY;BYHOUR=23", 8,
     0, december23, {}, false, searchLineOf("dense@example.com", 0)},
    // Each time of the Chinese calendar costs the library what a hundred
    // Gregorian ones do: the search ends hours into the window.
    {"every minute of the Chinese calendar", "DTSTART:20261201T000000Z\nRRULE:RSCALE=CHINESE;FREQ=MINUTELY", 8, bound,
     december23, {60}, true, ""},
    // Judging a Chinese rule's days costs what its steps do: those of an
    // occurrence lasting years are more than the search may take.
    {"the leap twelfth Chinese month, lasting four years",
     "DTSTART:20201201T090000Z\nDTEND:20241201T090000Z\nRRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=12L;BYMONTHDAY=1", 8,
     0, december23, {}, false, searchLineOf("dense@example.com", 0)},
    {"every Chinese day, a hundred million times, since 2020",
     "DTSTART:20200101T090000Z\nRRULE:RSCALE=CHINESE;FREQ=DAILY;COUNT=100000000", 8, 0, december23, {}, false,
     searchLineOf("dense@example.com", 0)},
};

class EdsSeriesSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(EdsSeriesSearch, StaysWithinTheBoundAndKeepsTheEarliestOccurrencesFound) {
  const SearchCase& c = GetParam();
  DiagnosticCapture log;
  EdsSeriesExpander::Work work;
  const auto found = expandOver(eventText(c.lines), december23, test::at(shownInBerlin, 2026, 12, 23 + c.days), &work);

  EXPECT_LE(work.searched, searchBound);
  EXPECT_LE(work.steps, searchBound);
  EXPECT_LE(work.serviceSearched, searchBound);
  EXPECT_LE(work.serviceGathered, 2 * bound + 1);
  if (c.atMost) {
    ASSERT_FALSE(found.empty());
    EXPECT_LT(found.size(), c.count);
    // Cut by the search bound, and said so.
    EXPECT_EQ(log.lines(), std::vector<std::string>{searchLineOf("dense@example.com", found.size())});
  } else {
    ASSERT_EQ(found.size(), c.count);
    EXPECT_EQ(log.lines(), c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged});
  }
  Date expected = c.first;
  for (std::size_t i = 0; i < found.size(); ++i) {
    ASSERT_EQ(found[i].start, expected) << "occurrence " << i;
    expected = expected.adding(c.gaps[i % c.gaps.size()]);
  }
  if (!found.empty()) {
    EXPECT_TRUE(shareOneCopy(found));
  }
}

INSTANTIATE_TEST_SUITE_P(Invites, EdsSeriesSearch, testing::ValuesIn(searchCases), test::CaseName{});

// Rules of other calendars that cannot fall in the window: set positions
// past what any month or year holds, a Chinese month that does not come.
// The library would search thousands of years for the first occurrence
// inside a single call (a second for the Hebrew calendar, hours for the
// Chinese one), so it is never asked.
TEST(EdsSeriesSearch, RulesOfOtherCalendarsThatCannotFallInTheWindowAreNotSearched) {
  const struct {
    const char* name;
    const char* rule;
  } cases[] = {
      {"the sixth Monday of a Hebrew month", "RSCALE=HEBREW;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6"},
      {"the sixth Monday of a Chinese month", "RSCALE=CHINESE;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6"},
      {"the second Monday the 30th of a Chinese month", "RSCALE=CHINESE;FREQ=MONTHLY;BYMONTHDAY=30;BYDAY=MO;BYSETPOS=2"},
      {"the tenth Monday of the first Chinese month", "RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=1;BYDAY=MO;BYSETPOS=10"},
      {"the first of the leap twelfth Chinese month", "RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=12L;BYMONTHDAY=1"},
      {"the same, its calendar named in lower case", "RSCALE=chinese;FREQ=YEARLY;BYMONTH=12L;BYMONTHDAY=1"},
      {"the first of the leap twelfth Korean month, a hundred times",
       "RSCALE=DANGI;FREQ=MONTHLY;BYMONTH=12L;BYMONTHDAY=1;COUNT=100"},
      {"the 385th day of a Chinese year, a Monday", "RSCALE=CHINESE;FREQ=YEARLY;BYYEARDAY=385;BYDAY=MO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DiagnosticCapture log;
    EdsSeriesExpander::Work work;
    const auto found = expandOver(eventText(std::string("DTSTART:20201201T090000Z\nRRULE:") + c.rule), december23,
                                  test::at(shownInBerlin, 2026, 12, 31), &work);
    EXPECT_TRUE(found.empty());
    // No iterator stepped, none handed to the service.
    EXPECT_EQ(work.steps, 0u);
    EXPECT_EQ(work.serviceSearched, 0u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace wf
