// The days of rules of the Chinese and Korean calendars, as the model
// reads their parts, held against libical's own iteration over years that
// hold leap months (2020's fourth, 2023's second, 2025's sixth): where
// every part is given, the very days libical gives; else never a day of
// libical's missed.
#include "platform/linux/lunisolar_days.h"

#include <gtest/gtest.h>

#include <libecal/libecal.h>

#include <chrono>
#include <set>
#include <string>

#include "platform/linux/glib_ref.h"
#include "tests/support/case_name.h"
#include "tests/support/ical_rule.h"

namespace wf {
namespace {

using namespace std::chrono;

struct LunisolarCase {
  const char* name;
  const char* calendar;
  // The rule's other parts, and the model's reading of them.
  const char* rule;
  LunisolarDays::Parts parts;
  // Whether every part is given, so the days are exactly libical's.
  bool exact;
};

constexpr year firstYear{2019};
constexpr year endYear{2028};

// The days libical gives the rule from 2019 until 2028.
std::set<year_month_day> libicalDays(const LunisolarCase& c) {
  const std::string text = std::string("RSCALE=") + c.calendar + ";" + c.rule + ";UNTIL=20280101T000000Z";
  const test::IcalRule rule(text);
  auto start = GRef<ICalTime>::adopt(i_cal_time_new_from_string("20190101T120000"));
  auto iterator = GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(rule.get(), start.get()));
  std::set<year_month_day> days;
  if (!iterator) return days;
  for (auto next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()));
       next && !i_cal_time_is_null_time(next.get());
       next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()))) {
    days.insert(year(i_cal_time_get_year(next.get())) / i_cal_time_get_month(next.get()) /
                i_cal_time_get_day(next.get()));
  }
  return days;
}

using Month = LunisolarDays::Month;

const LunisolarCase cases[] = {
    {"the first of the leap fourth month", "CHINESE", "FREQ=YEARLY;BYMONTH=4L;BYMONTHDAY=1",
     {.months = {{4, true}}, .monthDays = {1}}, true},
    {"the last day of the first month", "CHINESE", "FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=-1",
     {.months = {{1, false}}, .monthDays = {-1}}, true},
    {"the 30th of every month", "CHINESE", "FREQ=MONTHLY;BYMONTHDAY=30", {.monthDays = {30}}, true},
    {"the fifteenth of the second months, leap or not", "DANGI", "FREQ=YEARLY;BYMONTH=2,2L;BYMONTHDAY=15",
     {.months = {{2, false}, {2, true}}, .monthDays = {15}}, true},
    {"the first and last day of the year", "CHINESE", "FREQ=YEARLY;BYYEARDAY=1,-1", {.yearDays = {1, -1}}, true},
    {"the 384th day of the year", "CHINESE", "FREQ=YEARLY;BYYEARDAY=384", {.yearDays = {384}}, true},
    {"Mondays of the twelfth month", "CHINESE", "FREQ=YEARLY;BYMONTH=12;BYDAY=MO",
     {.months = {{12, false}}, .weekdays = {{.weekday = 2}}}, true},
    {"the first of a month, when a Monday", "CHINESE", "FREQ=MONTHLY;BYMONTHDAY=1;BYDAY=MO",
     {.monthDays = {1}, .weekdays = {{.weekday = 2}}}, true},
    {"the last Friday of each month", "CHINESE", "FREQ=MONTHLY;BYDAY=-1FR",
     {.weekdays = {{.weekday = 6, .position = -1}}}, false},
    {"the leap sixth month, from the start's day", "CHINESE", "FREQ=MONTHLY;BYMONTH=6L", {.months = {{6, true}}},
     false},
};

void PrintTo(const LunisolarCase& c, std::ostream* out) { *out << c.name; }

class LunisolarDaysTest : public testing::TestWithParam<LunisolarCase> {};

TEST_P(LunisolarDaysTest, MayFallOnEveryDayLibicalGives) {
  const LunisolarCase& c = GetParam();
  const auto rule = LunisolarDays::of(c.calendar, c.parts);
  ASSERT_TRUE(rule);
  const auto expected = libicalDays(c);
  ASSERT_FALSE(expected.empty());
  std::set<year_month_day> mayFall;
  for (sys_days day = sys_days(firstYear / January / 1); day < sys_days(endYear / January / 1); day += days{1}) {
    if (rule->mayFallOn(year_month_day(day))) mayFall.insert(year_month_day(day));
  }
  for (const auto& day : expected) {
    EXPECT_TRUE(mayFall.contains(day)) << static_cast<int>(day.year()) << "-" << static_cast<unsigned>(day.month())
                                       << "-" << static_cast<unsigned>(day.day());
  }
  if (c.exact) {
    EXPECT_EQ(mayFall.size(), expected.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, LunisolarDaysTest, testing::ValuesIn(cases), test::CaseName{});

TEST(LunisolarDays, AMonthThatDoesNotComeRulesOutEveryDay) {
  // No twelfth month is a leap month in these years (nor, as libical
  // reckons, before 2501).
  const auto rule = LunisolarDays::of("chinese", {.months = {{12, true}}, .monthDays = {1}});
  ASSERT_TRUE(rule);
  for (sys_days day = sys_days(firstYear / January / 1); day < sys_days(endYear / January / 1); day += days{1}) {
    ASSERT_FALSE(rule->mayFallOn(year_month_day(day)));
  }
}

TEST(LunisolarDays, OnlyTheChineseAndKoreanCalendarsAreRead) {
  EXPECT_TRUE(LunisolarDays::of("Chinese", {}));
  EXPECT_TRUE(LunisolarDays::of("DANGI", {}));
  EXPECT_FALSE(LunisolarDays::of("HEBREW", {}));
  EXPECT_FALSE(LunisolarDays::of("GREGORIAN", {}));
  EXPECT_FALSE(LunisolarDays::of("", {}));
}

}  // namespace
}  // namespace wf
