// A series that began long ago is restarted shortly before the window; the
// occurrences must be those of an expansion that walks from its very first
// one: the service's own, and the plain libical one the other calendar
// tests hold the service against. For rules that repeat more often than
// daily (where the rhythm is easiest to lose), across the days clocks
// change, with a daily rule beside them.
//
// A series that repeats every minute or second is cut at the bound, its
// earliest occurrences kept, and its occurrences share one copy of what the
// event says about itself.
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
  // the service like a start in that zone: only the service's own walk
  // from the start is the measure then.
  bool floating = false;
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
  const Date from = walk.expander->instant(start);
  const Date to = end && !i_cal_time_is_null_time(end) ? walk.expander->instant(end) : from;
  const bool overlaps = from == to ? (from >= walk.windowStart && from < walk.windowEnd)
                                   : (from < walk.windowEnd && to > walk.windowStart);
  if (overlaps) walk.found.push_back({"series", "Series", from, to, false});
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
  if (!c.floating) {
    EXPECT_EQ(found, test::referenceOccurrences(text, start, end, c.shownIn));
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, EdsSeriesExpanderTest, testing::ValuesIn(seriesCases), test::CaseName{});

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

// The occurrences of the one event in `text` over the week, by start.
std::vector<CalendarEvent> expandWeek(const std::string& text) {
  auto calendar = GRef<ICalComponent>::adopt(i_cal_component_new_from_string(text.c_str()));
  EdsSeries series;
  series.master = GRef<ICalComponent>::adopt(i_cal_component_get_first_component(calendar.get(), I_CAL_VEVENT_COMPONENT));
  if (!series.master) throw std::invalid_argument("no event in the text");
  EdsSeriesExpander expander(weekStart, weekEnd, shownInBerlin,
                             [](const char* tzid) { return i_cal_timezone_get_builtin_timezone(tzid); });
  auto found = expander.expand(series);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  return found;
}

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

}  // namespace
}  // namespace wf
