#pragma once
// The days a recurrence rule can fall on, from its day-level parts alone
// (BYMONTH, BYWEEKNO, BYYEARDAY, BYMONTHDAY, BYDAY, BYSETPOS), read as the
// calendar library (libical 3.0) reads them. It lets a rule be judged before
// the library is asked to search: the library searches inside a single step,
// a minute or a second at a time, until a candidate passes every part, and a
// rule that never yields is searched until the year 2582 (20000 for the
// periods of a monthly or yearly rule).
//
// Dates are proleptic Gregorian wall-clock dates of the rule's own zone;
// nothing here knows zones or times of day.
#include <chrono>
#include <vector>

namespace wf {

// Whether day `day` (from 1) of `count` is listed, counted from the start
// or, as a negative value, from the end (BYMONTHDAY, BYYEARDAY).
bool listsCountedDay(const std::vector<int>& listed, int day, int count);

class RecurrenceDays {
 public:
  enum class Frequency { secondly, minutely, hourly, daily, weekly, monthly, yearly };

  // A BYDAY entry: the weekday (1 = Sunday ... 7 = Saturday, as the library
  // numbers them) and its position in the month or year (0 for every one,
  // negative from the end).
  struct Weekday {
    int weekday = 0;
    int position = 0;
  };

  struct Parts {
    Frequency frequency = Frequency::daily;
    int interval = 1;
    std::vector<int> months;
    std::vector<int> weekNumbers;
    std::vector<int> yearDays;
    std::vector<int> monthDays;
    std::vector<Weekday> weekdays;
    std::vector<int> setPositions;
    // A calendar other than the Gregorian one (RSCALE), or another way to
    // treat days a month lacks (SKIP): nothing is judged then.
    bool otherCalendar = false;
    // The start's date: where the periods of a monthly or yearly rule are
    // counted from, and the month and day standing in for parts not given.
    std::chrono::year_month_day start{};
  };

  explicit RecurrenceDays(Parts parts);

  // False only when the rule cannot fall on `day`: each part given must
  // allow it (a weekday counted by position is taken as any such weekday,
  // and week numbers and set positions as any), so this errs towards true.
  bool mayFallOn(std::chrono::year_month_day day) const;

  // Whether a monthly or yearly rule falls on no day at all, in any of the
  // months or years it steps through from its start: the library would
  // search 18,000 years for one. Judged over a whole 400-year cycle of the
  // calendar, so a rule that falls on some day does so again within it.
  // A rule whose days are not judged (see isJudged) is known to fall on
  // none only when its set positions, which count days, reach past the
  // days any month or year of any calendar can hold (the sixth Monday). False for other frequencies:
  // their searches stop at an end the rule is given.
  bool neverFalls() const;

  // Whether neverFalls() knows: false for week numbers in a yearly rule
  // and for other calendars, whose days the library finds in ways of its
  // own.
  bool isJudged() const;
  // The rule is of the Gregorian calendar and omits days its months lack.
  bool isGregorian() const { return !parts_.otherCalendar; }

  // The most days one month or year of a monthly or yearly rule can hold
  // in any calendar the library knows (a month has at most 31 days, a year
  // 13 months and 385). An upper bound: a rule is never taken to fall on
  // fewer days than it may.
  int mostDaysInOnePeriod() const;

  // The days of one month of a monthly rule (sorted day numbers), as the
  // library expands them (none in a month BYMONTH leaves out); for tests
  // and neverFalls().
  std::vector<int> daysOfMonth(std::chrono::year_month month) const;
  // The days of one year of a yearly rule (sorted days of the year, from
  // 1); empty when the library cannot expand the rule's parts.
  std::vector<int> daysOfYear(std::chrono::year year) const;

 private:
  bool listsMonth(unsigned month) const;
  bool matchesMonthDay(int day, int daysInMonth) const;
  bool matchesYearDay(int dayOfYear, int daysInYear) const;
  bool listsWeekday(unsigned weekday) const;
  // The days of `days` (sorted) that BYSETPOS keeps.
  std::vector<int> keptBySetPosition(const std::vector<int>& days) const;

  Parts parts_;
};

}  // namespace wf
