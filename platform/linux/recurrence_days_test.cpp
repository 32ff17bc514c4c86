// The days of a monthly or yearly rule, as the model reads its parts, held
// against libical's own iteration: for rules that fall on days, the days of
// the months or years they step through; for rules that never do, the
// verdict (which lets the calendar backend skip an 18,000-year search) and
// that libical finds nothing either. And the quick test of a single day,
// which may err only towards "may fall on it".
#include "platform/linux/recurrence_days.h"

#include <gtest/gtest.h>

#include <libecal/libecal.h>

#include <chrono>
#include <set>
#include <string>

#include "platform/linux/eds_rule_walk.h"
#include "platform/linux/glib_ref.h"
#include "tests/support/case_name.h"
#include "tests/support/ical_rule.h"

namespace wf {
namespace {

using std::chrono::year;
using std::chrono::year_month;
using std::chrono::year_month_day;

struct RuleCase {
  const char* name;
  const char* rule;
  // DTSTART, a date.
  const char* start;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

RecurrenceDays daysOf(const RuleCase& c) {
  const test::IcalRule rule(c.rule);
  auto start = GRef<ICalTime>::adopt(i_cal_time_new_from_string(c.start));
  return recurrenceDaysOf(rule.get(), start.get());
}

year_month_day dateOf(ICalTime* time) {
  return year(i_cal_time_get_year(time)) / std::chrono::month(i_cal_time_get_month(time)) /
         std::chrono::day(i_cal_time_get_day(time));
}

// The days libical gives the rule from its start until `until` (excluded).
std::set<year_month_day> libicalDays(const RuleCase& c, year until) {
  const test::IcalRule rule(c.rule);
  auto start = GRef<ICalTime>::adopt(i_cal_time_new_from_string(c.start));
  auto iterator = GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(rule.get(), start.get()));
  std::set<year_month_day> days;
  if (!iterator) return days;
  for (auto next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()));
       next && !i_cal_time_is_null_time(next.get()) && year(i_cal_time_get_year(next.get())) < until;
       next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()))) {
    days.insert(dateOf(next.get()));
  }
  return days;
}

// The days the model gives the rule in the months or years it steps
// through from its start until `until`, none before the start.
std::set<year_month_day> modelDays(const RuleCase& c, year until) {
  const test::IcalRule rule(c.rule);
  auto time = GRef<ICalTime>::adopt(i_cal_time_new_from_string(c.start));
  const year_month_day start = dateOf(time.get());
  const RecurrenceDays model = recurrenceDaysOf(rule.get(), time.get());
  const int interval = std::max<int>(i_cal_recurrence_get_interval(rule.get()), 1);
  std::set<year_month_day> found;
  auto keep = [&](year_month_day date) {
    if (std::chrono::sys_days(date) >= std::chrono::sys_days(start)) found.insert(date);
  };
  if (i_cal_recurrence_get_freq(rule.get()) == I_CAL_MONTHLY_RECURRENCE) {
    for (year_month at = start.year() / start.month(); at.year() < until; at += std::chrono::months(interval)) {
      for (int d : model.daysOfMonth(at)) keep(at / std::chrono::day(static_cast<unsigned>(d)));
    }
  } else {
    for (year at = start.year(); at < until; at += std::chrono::years(interval)) {
      for (int d : model.daysOfYear(at)) {
        keep(year_month_day(std::chrono::sys_days(at / std::chrono::January / 1) + std::chrono::days(d - 1)));
      }
    }
  }
  return found;
}

const RuleCase fallingCases[] = {
    {"the second Wednesday", "FREQ=MONTHLY;BYDAY=2WE", "20240110"},
    {"the last weekday", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "20240131"},
    {"the first and last Monday", "FREQ=MONTHLY;BYDAY=1MO,-1MO", "20240101"},
    {"the 31st, every other month", "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=31", "20240131"},
    {"Friday the 13th", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", "20240913"},
    {"the start's day, the 30th", "FREQ=MONTHLY", "20240130"},
    {"the third and the second-to-last day of March and June", "FREQ=MONTHLY;BYMONTH=3,6;BYMONTHDAY=3,-2", "20240303"},
    {"the fifth Monday of February", "FREQ=MONTHLY;BYMONTH=2;BYDAY=5MO", "20240101"},
    {"the fourth Thursday of November", "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", "20241128"},
    {"the twentieth Monday of the year", "FREQ=YEARLY;BYDAY=20MO", "20240101"},
    {"the 1st, 100th and last day of the year", "FREQ=YEARLY;BYYEARDAY=1,100,-1", "20240101"},
    {"the last day of the year, when a Friday", "FREQ=YEARLY;BYYEARDAY=-1;BYDAY=FR", "20240101"},
    {"29 February", "FREQ=YEARLY", "20240229"},
    {"the first Monday of January and the last Friday of July", "FREQ=YEARLY;BYMONTH=1,7;BYDAY=1MO,-1FR", "20240101"},
    {"Friday the 13th of the start's month", "FREQ=YEARLY;BYMONTHDAY=13;BYDAY=FR", "20240113"},
    {"the last Monday of February, every other year", "FREQ=YEARLY;INTERVAL=2;BYMONTH=2;BYDAY=MO;BYSETPOS=-1",
     "20240101"},
};

class RecurrenceDaysFalling : public testing::TestWithParam<RuleCase> {};

TEST_P(RecurrenceDaysFalling, TheDaysOfEachPeriodAreLibicalsOwn) {
  const RuleCase& c = GetParam();
  const auto expected = libicalDays(c, year(2050));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(modelDays(c, year(2050)), expected);
  EXPECT_FALSE(daysOf(c).neverFalls());
  for (const auto& date : expected) EXPECT_TRUE(daysOf(c).mayFallOn(date));
}

INSTANTIATE_TEST_SUITE_P(Rules, RecurrenceDaysFalling, testing::ValuesIn(fallingCases), test::CaseName{});

// Rules whose parts contradict each other. libical searches each for its
// first occurrence for up to 18,000 years, and finds none.
const RuleCase neverCases[] = {
    {"the sixth Monday", "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6", "20241201"},
    {"the 31st of April, June, September and November", "FREQ=MONTHLY;BYMONTH=4,6,9,11;BYMONTHDAY=31", "20241201"},
    {"March, every twelve months from January", "FREQ=MONTHLY;INTERVAL=12;BYMONTH=3", "20240115"},
    {"30 February", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "20241201"},
    {"the tenth Monday of January", "FREQ=YEARLY;BYMONTH=1;BYDAY=MO;BYSETPOS=10", "20241201"},
    {"29 February, every four years from 2026", "FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29", "20260101"},
};

class RecurrenceDaysNever : public testing::TestWithParam<RuleCase> {};

TEST_P(RecurrenceDaysNever, IsKnownToFallOnNoDayAsLibicalFindsNone) {
  const RuleCase& c = GetParam();
  EXPECT_TRUE(daysOf(c).isJudged());
  EXPECT_TRUE(daysOf(c).neverFalls());
  EXPECT_TRUE(libicalDays(c, year(2582)).empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, RecurrenceDaysNever, testing::ValuesIn(neverCases), test::CaseName{});

// Rules whose days are not judged (other calendars, days a month lacks
// skipped) are still known to fall on none when their set positions reach
// past any month or year; positions within reach may fall. libical is
// asked only for those that may (the Chinese calendar's search for a rule
// that never falls does not end in minutes).
TEST(RecurrenceDays, AnUnjudgedRuleFallsOnNoneOnlyWhenItsSetPositionsAreOutOfReach) {
  const struct {
    RuleCase rule;
    bool never;
  } cases[] = {
      {{"the sixth Monday of a Hebrew month", "RSCALE=HEBREW;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6", "20201201"}, true},
      {{"the sixth Monday of a Chinese month", "RSCALE=CHINESE;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6,-6", "20201201"}, true},
      {{"the second Monday the 30th", "RSCALE=CHINESE;FREQ=MONTHLY;BYMONTHDAY=30;BYDAY=MO;BYSETPOS=2", "20201201"},
       true},
      {{"the tenth Monday of the first month", "RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=1;BYDAY=MO;BYSETPOS=10", "20201201"},
       true},
      {{"the sixth Monday, short months skipped",
        "RSCALE=GREGORIAN;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=6;SKIP=OMIT", "20201201"},
       true},
      {{"the fifth Monday of a Chinese month", "RSCALE=CHINESE;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=5", "20201201"}, false},
      {{"the last Monday of a Hebrew month", "RSCALE=HEBREW;FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1", "20201201"}, false},
      // Positions count days, whatever the times of each.
      {{"the sixth of the Mondays at nine and five", "RSCALE=HEBREW;FREQ=MONTHLY;BYDAY=MO;BYHOUR=9,17;BYSETPOS=6",
        "20201201"},
       true},
      {{"the 200th weekday of a Chinese year", "RSCALE=CHINESE;FREQ=YEARLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=200", "20201201"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule.name);
    EXPECT_FALSE(daysOf(c.rule).isJudged());
    EXPECT_EQ(daysOf(c.rule).neverFalls(), c.never);
    if (!c.never) {
      EXPECT_FALSE(libicalDays(c.rule, year(2030)).empty());
    }
  }
}

TEST(RecurrenceDays, ADayIsRuledOutOnlyByAPartThatExcludesIt) {
  struct DayCase {
    const char* rule;
    year_month_day date;
    bool mayFall;
  };
  using namespace std::chrono_literals;
  using std::chrono::December, std::chrono::February, std::chrono::July;
  const DayCase cases[] = {
      {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29", 2028y / February / 29d, true},
      {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=29", 2026y / December / 29d, false},
      {"FREQ=SECONDLY;BYMONTHDAY=-1", 2028y / February / 29d, true},
      {"FREQ=SECONDLY;BYMONTHDAY=-1", 2028y / February / 28d, false},
      {"FREQ=HOURLY;BYYEARDAY=-1", 2024y / December / 31d, true},
      {"FREQ=HOURLY;BYYEARDAY=366", 2025y / December / 31d, false},
      {"FREQ=DAILY;BYDAY=2MO", 2026y / December / 28d, true},
      {"FREQ=DAILY;BYDAY=2MO", 2026y / December / 29d, false},
      {"FREQ=DAILY;BYWEEKNO=1", 2026y / July / 1d, true},
      {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1", 2026y / December / 28d, true},
  };
  auto start = GRef<ICalTime>::adopt(i_cal_time_new_from_string("20240101T090000"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const test::IcalRule rule(c.rule);
    EXPECT_EQ(recurrenceDaysOf(rule.get(), start.get()).mayFallOn(c.date), c.mayFall);
  }
}

}  // namespace
}  // namespace wf
