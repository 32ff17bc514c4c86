// The desktop's calendars through Evolution Data Server, with a calendar of
// 2,000 events of which 500 recur (daily, weekly and monthly, in three
// zones, some with excluded dates): the time from making the store to the
// first meetings of the month, as the application's refresh on each notice
// gets them (with the service cold, then running); a month's range query
// answered from the mirror; and the expansion of that month alone, without
// the service, beside that of one series repeating every minute or second;
// and the expansion of single events whose rule, length, count, start or
// calendar invites an unbounded walk, or that were counted from long ago,
// beside a weekly meeting that began years ago.
// Runs on a private session bus (tests/support/eds_session.sh).
#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/linux/eds_calendar_store.h"
#include "platform/linux/eds_series_expander.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/posix/system_clock.h"
#include "tests/support/eds_test_session.h"
#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

constexpr int singleEvents = 1500;
constexpr int recurringEvents = 500;

TimeZone berlin() { return test::zone("Europe/Berlin"); }
Date inBerlin(int year, int month, int day) { return test::at(berlin(), year, month, day); }
const Date march = inBerlin(2025, 3, 1);
const Date april = inBerlin(2025, 4, 1);

std::string utcStamp(Date date) {
  std::time_t seconds = static_cast<std::time_t>(date.unixSeconds());
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", std::gmtime(&seconds));
  return text;
}

// 1,500 single events spread over February to April, and 500 recurring
// events that began in 2024.
const std::string& bulkCalendar() {
  static const std::string ics = [] {
    std::string text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Wrenfold//Benchmark//EN\n";
    const Date first = inBerlin(2025, 2, 1);
    const double spacing = (inBerlin(2025, 5, 1).timeIntervalSince(first)) / singleEvents;
    for (int i = 0; i < singleEvents; ++i) {
      const Date start = first.adding(i * spacing);
      text += "BEGIN:VEVENT\nUID:single-" + std::to_string(i) + "@example.com\nDTSTAMP:20250101T000000Z\nDTSTART:" +
              utcStamp(start) + "\nDTEND:" + utcStamp(start.adding(1800)) + "\nSUMMARY:Meeting " + std::to_string(i) +
              "\nLOCATION:https://example.zoom.us/j/" + std::to_string(100000 + i) +
              "\nATTENDEE;CN=Someone:mailto:someone@example.com\nEND:VEVENT\n";
    }
    constexpr const char* zones[] = {"Europe/Berlin", "America/New_York", "Asia/Tokyo"};
    constexpr const char* rules[] = {"FREQ=DAILY;UNTIL=20251231T000000Z", "FREQ=WEEKLY;BYDAY=MO,TH",
                                     "FREQ=MONTHLY;BYMONTHDAY=11"};
    for (int i = 0; i < recurringEvents; ++i) {
      const std::string zone = zones[i % 3];
      const std::string day = std::to_string(10 + i % 18);
      const std::string hour = std::to_string(100 + 7 + i % 10).substr(1);
      text += "BEGIN:VEVENT\nUID:series-" + std::to_string(i) + "@example.com\nDTSTAMP:20250101T000000Z\n" +
              "DTSTART;TZID=" + zone + ":202401" + day + "T" + hour + "0000\nDTEND;TZID=" + zone + ":202401" + day +
              "T" + hour + "3000\nRRULE:" + rules[i % 3] + "\n" +
              (i % 5 == 0 ? "EXDATE;TZID=" + zone + ":20250312T" + hour + "0000\n" : std::string()) +
              "SUMMARY:Series " + std::to_string(i) + "\nEND:VEVENT\n";
    }
    return text + "END:VCALENDAR\n";
  }();
  return ics;
}

// Seeds the session's calendar files once, before the service first starts.
void seedOnce() {
  static const bool seeded = [] {
    static test::TempDir dir;
    test::EdsTestSession session;
    session.addCalendar("bulk", "Bulk", "local-stub", dir.write("bulk.ics", bulkCalendar()));
    return true;
  }();
  (void)seeded;
}

EdsCalendarStore::Options options() {
  EdsCalendarStore::Options options;
  options.currentTimeZone = [] { return berlin(); };
  return options;
}

// Answers each notice with the month's query, as the meetings store's
// refresh does, until meetings arrive: their number, or 0 after the bound.
std::size_t firstMeetingsOf(EdsCalendarStore& store) {
  std::size_t found = 0;
  auto refresh = store.onStoreChanged([&] {
    if (store.authorizationStatus() == CalendarAuthorization::fullAccess) {
      found = store.events(march, april, {"bulk"}).size();
    }
  });
  test::turnQtLoopUntil([&] { return found > 0; }, std::chrono::seconds(120));
  return found;
}

// From making the store to the month's meetings.
void firstMeetings(benchmark::State& state) {
  seedOnce();
  SystemClock clock;
  QtMainQueue queue(clock);
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    EdsCalendarStore store(queue, options());
    const std::size_t found = firstMeetingsOf(store);
    if (found == 0) {
      state.SkipWithError("no meetings within the bound");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    state.counters["occurrences"] = static_cast<double>(found);
  }
}

void BM_FirstMeetingsColdService(benchmark::State& state) { firstMeetings(state); }
BENCHMARK(BM_FirstMeetingsColdService)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstMeetingsAfterStart(benchmark::State& state) { firstMeetings(state); }
BENCHMARK(BM_FirstMeetingsAfterStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MonthRangeQuery(benchmark::State& state) {
  seedOnce();
  SystemClock clock;
  QtMainQueue queue(clock);
  EdsCalendarStore store(queue, options());
  const std::size_t found = firstMeetingsOf(store);
  if (found == 0) {
    state.SkipWithError("no meetings within the bound");
    return;
  }
  for (auto _ : state) {
    auto events = store.events(march, april, {"bulk"});
    benchmark::DoNotOptimize(events.data());
  }
  state.counters["occurrences"] = static_cast<double>(found);
}
BENCHMARK(BM_MonthRangeQuery)->Unit(benchmark::kMicrosecond);

void BM_ExpandMonth(benchmark::State& state) {
  auto calendar = GRef<ICalComponent>::adopt(i_cal_component_new_from_string(bulkCalendar().c_str()));
  std::map<std::string, EdsSeries> series;
  for (auto event = GRef<ICalComponent>::adopt(
           i_cal_component_get_first_component(calendar.get(), I_CAL_VEVENT_COMPONENT));
       event; event = GRef<ICalComponent>::adopt(
                  i_cal_component_get_next_component(calendar.get(), I_CAL_VEVENT_COMPONENT))) {
    series[i_cal_component_get_uid(event.get())].master = event;
  }
  const EdsSeriesExpander expander(march, april, berlin(), [](const char* tzid) {
    return i_cal_timezone_get_builtin_timezone(tzid);
  });
  std::size_t occurrences = 0;
  for (auto _ : state) {
    occurrences = 0;
    for (const auto& [uid, one] : series) occurrences += expander.expand(one).size();
    benchmark::DoNotOptimize(occurrences);
  }
  state.counters["events"] = static_cast<double>(series.size());
  state.counters["occurrences"] = static_cast<double>(occurrences);
}
BENCHMARK(BM_ExpandMonth)->Unit(benchmark::kMillisecond);

// One series far past the bound on what a series yields, over the longest
// window the meetings ask for (today and seven days ahead): every minute
// with a description of 1 MB (the argument 60), or every second (1), both
// since January.
void BM_ExpandDenseSeries(benchmark::State& state) {
  const std::string text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Wrenfold//Benchmark//EN\nBEGIN:VEVENT\n"
                           "UID:dense@example.com\nDTSTART:20250101T000000Z\nRRULE:FREQ=" +
                           std::string(state.range(0) == 1 ? "SECONDLY" : "MINUTELY") +
                           "\nDESCRIPTION:" + std::string(state.range(0) == 1 ? 0 : 1 << 20, 'x') +
                           "\nEND:VEVENT\nEND:VCALENDAR\n";
  auto calendar = GRef<ICalComponent>::adopt(i_cal_component_new_from_string(text.c_str()));
  EdsSeries series;
  series.master = GRef<ICalComponent>::adopt(i_cal_component_get_first_component(calendar.get(), I_CAL_VEVENT_COMPONENT));
  const EdsSeriesExpander expander(march, inBerlin(2025, 3, 9), berlin(), [](const char* tzid) {
    return i_cal_timezone_get_builtin_timezone(tzid);
  });
  std::size_t occurrences = 0;
  for (auto _ : state) {
    occurrences = expander.expand(series).size();
    benchmark::DoNotOptimize(occurrences);
  }
  state.counters["occurrences"] = static_cast<double>(occurrences);
}
BENCHMARK(BM_ExpandDenseSeries)->Arg(60)->Arg(1)->Unit(benchmark::kMillisecond);

// One event whose rule, length, count or start invites an unbounded walk,
// as an invite a person receives or subscribes to may hold, expanded over a
// day or over the meetings' longest window (today and seven days ahead),
// beside a weekly meeting that began years ago. Each iteration expands a
// copy of the event read afresh, as a change to the event would.
struct OneSeries {
  const char* name;
  // The event's lines after its UID.
  const char* lines;
  int days;
};

const OneSeries oneSeries[] = {
    {"WeeklyMeetingSince2021", "DTSTART;TZID=Europe/Berlin:20210104T100000\nDTEND;TZID=Europe/Berlin:20210104T110000\n"
                               "RRULE:FREQ=WEEKLY;BYDAY=MO", 8},
    {"EverySecondLasting1h", "DTSTART:20261201T000000Z\nDTEND:20261201T010000Z\nRRULE:FREQ=SECONDLY", 1},
    {"EverySecondLasting3h", "DTSTART:20261201T000000Z\nDTEND:20261201T030000Z\nRRULE:FREQ=SECONDLY", 1},
    {"EverySecondLasting6h", "DTSTART:20261201T000000Z\nDTEND:20261201T060000Z\nRRULE:FREQ=SECONDLY", 1},
    {"EverySecondLastingPT6H", "DTSTART:20261201T000000Z\nDURATION:PT6H\nRRULE:FREQ=SECONDLY", 1},
    {"EverySecondLasting24h", "DTSTART:20261201T000000Z\nDTEND:20261202T000000Z\nRRULE:FREQ=SECONDLY", 1},
    {"EveryMinuteLastingAYear", "DTSTART:20250101T000000Z\nDTEND:20260101T000000Z\nRRULE:FREQ=MINUTELY", 8},
    {"EveryMinuteCountedFromFiveYearsBack", "DTSTART:20211223T000000Z\nRRULE:FREQ=MINUTELY;COUNT=100000000", 8},
    {"EverySecondCountedFrom30DaysBack", "DTSTART:20261123T000000Z\nRRULE:FREQ=SECONDLY;COUNT=100000000", 8},
    {"EverySecondCountedFromAYearBack", "DTSTART:20251223T000000Z\nRRULE:FREQ=SECONDLY;COUNT=100000000", 8},
    {"EveryMinuteOn30February", "DTSTART:20261201T000000Z\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", 8},
    {"EveryMinuteOn29February", "DTSTART:20261201T000000Z\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29", 8},
    {"EveryMinuteOfMarch", "DTSTART:20261201T000000Z\nRRULE:FREQ=MINUTELY;BYMONTH=3", 8},
    {"EveryMinuteOnWeekdaysSince2021", "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY;BYDAY=MO,TU,WE,TH,FR", 8},
    {"TwoMinutelyRulesSince2021",
     "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY;INTERVAL=2\nRRULE:FREQ=MINUTELY;INTERVAL=3", 8},
    {"EveryMinuteButEveryFifthSince2021",
     "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY\nEXRULE:FREQ=MINUTELY;INTERVAL=5", 8},
    {"EveryMinuteOnWeekdaysCountedSince2021",
     "DTSTART:20210104T000000Z\nRRULE:FREQ=MINUTELY;BYDAY=MO,TU,WE,TH,FR;COUNT=100000000", 8},
    {"EverySecondOfElevenAtNight", "DTSTART;TZID=Europe/Berlin:20261201T000000\nRRULE:FREQ=SECONDLY;BYHOUR=23", 8},
    {"EveryDayOn30February", "DTSTART:20201201T090000Z\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", 8},
    {"MonthlyOnTheSixthMonday", "DTSTART:20201201T090000Z\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6", 8},
    // Other calendars: the Chinese one is computed astronomically.
    {"ChineseBirthdaySince1991", "DTSTART;VALUE=DATE:19910101\nRRULE:RSCALE=CHINESE;FREQ=YEARLY", 8},
    {"HebrewMonthlyOnTheSixthMonday", "DTSTART:20201201T090000Z\nRRULE:RSCALE=HEBREW;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6",
     8},
    {"ChineseMonthlyOnTheSixthMonday",
     "DTSTART:20201201T090000Z\nRRULE:RSCALE=CHINESE;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6", 8},
    {"ChineseLeapTwelfthMonth", "DTSTART:20201201T090000Z\nRRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=12L;BYMONTHDAY=1",
     8},
    {"Chinese385thDayOnAMonday", "DTSTART:20201201T090000Z\nRRULE:RSCALE=CHINESE;FREQ=YEARLY;BYYEARDAY=385;BYDAY=MO",
     8},
    {"ChineseEveryMinute", "DTSTART:20261201T000000Z\nRRULE:RSCALE=CHINESE;FREQ=MINUTELY", 8},
    {"ChineseEverySecondOfElevenAtNight",
     "DTSTART;TZID=Europe/Berlin:20261201T000000\nRRULE:RSCALE=CHINESE;FREQ=SECONDLY;BYHOUR=23", 8},
    {"ChineseEveryMinuteOfTheLeapFirstMonth",
     "DTSTART:20261201T000000Z\nRRULE:RSCALE=CHINESE;FREQ=MINUTELY;BYMONTH=1L", 8},
    {"GregorianByNameOn30February",
     "DTSTART:20201201T090000Z\nRRULE:RSCALE=GREGORIAN;FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30", 8},
    {"HebrewYearlyOnAMonday30thOfAdarI",
     "DTSTART:20201201T090000Z\nRRULE:RSCALE=HEBREW;FREQ=YEARLY;BYMONTH=5L;BYMONTHDAY=30;BYDAY=MO", 8},
    {"ChineseEveryDayCountedSince2020", "DTSTART:20200101T090000Z\nRRULE:RSCALE=CHINESE;FREQ=DAILY;COUNT=100000000",
     8},
    // Counted series begun long ago, beside office hours without a count.
    {"ChristmasCounted300TimesSince1880", "DTSTART;VALUE=DATE:18801225\nRRULE:FREQ=YEARLY;COUNT=300", 8},
    {"OfficeHalfHoursSince2022",
     "DTSTART;TZID=Europe/Berlin:20220103T090000\nDTEND;TZID=Europe/Berlin:20220103T093000\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=30;BYHOUR=9,10,11;BYDAY=MO,TU,WE,TH,FR",
     8},
    {"OfficeHalfHoursCounted20000TimesSince2022",
     "DTSTART;TZID=Europe/Berlin:20220103T090000\nDTEND;TZID=Europe/Berlin:20220103T093000\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=30;BYHOUR=9,10,11;BYDAY=MO,TU,WE,TH,FR;COUNT=20000",
     8},
    {"OfficeQuarterHoursCounted90000TimesSince2019",
     "DTSTART;TZID=Europe/Berlin:20190107T080000\nDTEND;TZID=Europe/Berlin:20190107T081500\n"
     "RRULE:FREQ=MINUTELY;INTERVAL=15;BYHOUR=8,9,10,11,12,13,14,15,16;BYDAY=MO,TU,WE,TH,FR;COUNT=90000",
     8},
};

void expandOneSeries(benchmark::State& state, const OneSeries& c) {
  const std::string text = std::string("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Wrenfold//Benchmark//EN\nBEGIN:VEVENT\n"
                                       "UID:one@example.com\nSUMMARY:One\n") +
                           c.lines + "\nEND:VEVENT\nEND:VCALENDAR\n";
  const Date start = inBerlin(2026, 12, 23);
  const EdsSeriesExpander expander(start, inBerlin(2026, 12, 23 + c.days), berlin(), [](const char* tzid) {
    return i_cal_timezone_get_builtin_timezone(tzid);
  });
  std::size_t occurrences = 0;
  for (auto _ : state) {
    auto calendar = GRef<ICalComponent>::adopt(i_cal_component_new_from_string(text.c_str()));
    EdsSeries series;
    series.master =
        GRef<ICalComponent>::adopt(i_cal_component_get_first_component(calendar.get(), I_CAL_VEVENT_COMPONENT));
    const auto begin = std::chrono::steady_clock::now();
    occurrences = expander.expand(series).size();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  state.counters["occurrences"] = static_cast<double>(occurrences);
}

const bool oneSeriesRegistered = [] {
  for (const OneSeries& c : oneSeries) {
    benchmark::RegisterBenchmark((std::string("BM_ExpandOneSeries/") + c.name).c_str(),
                                 [&c](benchmark::State& state) { expandOneSeries(state, c); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace wf

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
