#include "platform/linux/recurrence_days.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace wf {

namespace {

using namespace std::chrono;

// The Gregorian calendar repeats itself every 400 years.
constexpr int cycleYears = 400;
// The longest month and year of any calendar the library knows (the
// Hebrew and Chinese leap years).
constexpr int daysInLongestMonth = 31;
constexpr int monthsInLongestYear = 13;
constexpr int daysInLongestYear = 385;

int daysIn(year_month month) { return static_cast<int>(static_cast<unsigned>((month / last).day())); }
int daysIn(year y) { return y.is_leap() ? 366 : 365; }

// 1 = Sunday ... 7 = Saturday.
int weekdayOf(sys_days day) { return static_cast<int>(weekday(day).c_encoding()) + 1; }

// The days (1-based offsets from `first`) among `count` days from `first`
// that a BYDAY entry names: every such weekday, or the one at its position
// counted from the start or the end.
void addWeekdays(std::vector<bool>& into, sys_days first, int count, RecurrenceDays::Weekday entry) {
  const int firstWeekday = weekdayOf(first);
  const int firstMatching = (entry.weekday - firstWeekday + 7) % 7 + 1;
  const int lastWeekday = weekdayOf(first + days(count - 1));
  const int lastMatching = count - (lastWeekday - entry.weekday + 7) % 7;
  if (entry.position == 0) {
    for (int day = firstMatching; day <= count; day += 7) into[static_cast<std::size_t>(day)] = true;
    return;
  }
  const int day =
      entry.position > 0 ? firstMatching + (entry.position - 1) * 7 : lastMatching + (entry.position + 1) * 7;
  if (day >= firstMatching && day <= lastMatching) into[static_cast<std::size_t>(day)] = true;
}

// The 1-based days among `count` days from `first` that the BYDAY entries
// name.
std::vector<bool> weekdaysWithin(const std::vector<RecurrenceDays::Weekday>& entries, sys_days first, int count) {
  std::vector<bool> named(static_cast<std::size_t>(count) + 1, false);
  for (const auto& entry : entries) addWeekdays(named, first, count, entry);
  return named;
}

bool lists(const std::vector<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

RecurrenceDays::RecurrenceDays(Parts parts) : parts_(std::move(parts)) {}

bool RecurrenceDays::listsMonth(unsigned month) const {
  return parts_.months.empty() || lists(parts_.months, static_cast<int>(month));
}

bool listsCountedDay(const std::vector<int>& listed, int day, int count) {
  return std::any_of(listed.begin(), listed.end(), [&](int value) { return value == day || value == day - count - 1; });
}

bool RecurrenceDays::matchesMonthDay(int day, int daysInMonth) const {
  return listsCountedDay(parts_.monthDays, day, daysInMonth);
}

bool RecurrenceDays::matchesYearDay(int dayOfYear, int daysInYear) const {
  return listsCountedDay(parts_.yearDays, dayOfYear, daysInYear);
}

bool RecurrenceDays::listsWeekday(unsigned weekday) const {
  return std::any_of(parts_.weekdays.begin(), parts_.weekdays.end(),
                     [&](const Weekday& entry) { return entry.weekday == static_cast<int>(weekday); });
}

bool RecurrenceDays::mayFallOn(year_month_day day) const {
  if (parts_.otherCalendar || !day.ok()) return true;
  const year_month month = day.year() / day.month();
  const int dayOfMonth = static_cast<int>(static_cast<unsigned>(day.day()));
  const int dayOfYear = (sys_days(day) - sys_days(day.year() / January / 1)).count() + 1;
  if (!listsMonth(static_cast<unsigned>(day.month()))) return false;
  if (!parts_.monthDays.empty() && !matchesMonthDay(dayOfMonth, daysIn(month))) return false;
  if (!parts_.yearDays.empty() && !matchesYearDay(dayOfYear, daysIn(day.year()))) return false;
  return parts_.weekdays.empty() || listsWeekday(static_cast<unsigned>(weekdayOf(sys_days(day))));
}

bool RecurrenceDays::isJudged() const {
  return !parts_.otherCalendar && !(parts_.frequency == Frequency::yearly && !parts_.weekNumbers.empty());
}

std::vector<int> RecurrenceDays::keptBySetPosition(const std::vector<int>& days) const {
  if (parts_.setPositions.empty()) return days;
  std::vector<int> kept;
  const int total = static_cast<int>(days.size());
  for (int i = 0; i < total; ++i) {
    if (lists(parts_.setPositions, i + 1) || lists(parts_.setPositions, i - total)) kept.push_back(days[i]);
  }
  return kept;
}

std::vector<int> RecurrenceDays::daysOfMonth(year_month month) const {
  if (!listsMonth(static_cast<unsigned>(month.month()))) return {};
  const int count = daysIn(month);
  std::vector<bool> chosen(static_cast<std::size_t>(count) + 1, false);
  if (!parts_.monthDays.empty()) {
    for (int day = 1; day <= count; ++day) chosen[static_cast<std::size_t>(day)] = matchesMonthDay(day, count);
  } else if (parts_.weekdays.empty()) {
    // The start's day stands in for the days not given.
    const int startDay = static_cast<int>(static_cast<unsigned>(parts_.start.day()));
    if (startDay <= count) chosen[static_cast<std::size_t>(startDay)] = true;
  }
  if (!parts_.weekdays.empty()) {
    const auto named = weekdaysWithin(parts_.weekdays, sys_days(month / 1), count);
    for (int day = 1; day <= count; ++day) {
      const auto at = static_cast<std::size_t>(day);
      chosen[at] = parts_.monthDays.empty() ? named[at] : chosen[at] && named[at];
    }
  }
  std::vector<int> days;
  for (int day = 1; day <= count; ++day) {
    if (chosen[static_cast<std::size_t>(day)]) days.push_back(day);
  }
  return keptBySetPosition(days);
}

std::vector<int> RecurrenceDays::daysOfYear(year y) const {
  const int count = daysIn(y);
  const sys_days first = sys_days(y / January / 1);
  std::vector<bool> chosen(static_cast<std::size_t>(count) + 1, false);
  if (!parts_.yearDays.empty()) {
    // The library expands days of the year with weekdays alone.
    if (!parts_.weekNumbers.empty() || !parts_.months.empty() || !parts_.monthDays.empty()) return {};
    for (int day = 1; day <= count; ++day) chosen[static_cast<std::size_t>(day)] = matchesYearDay(day, count);
  } else {
    // The days of the months given (else the start's month), each the
    // days given (else the start's day).
    const std::vector<int> months =
        parts_.months.empty() ? std::vector<int>{static_cast<int>(static_cast<unsigned>(parts_.start.month()))}
                              : parts_.months;
    for (int m : months) {
      if (m < 1 || m > 12) continue;
      const year_month month = y / std::chrono::month(static_cast<unsigned>(m));
      const int length = daysIn(month);
      const int offset = (sys_days(month / 1) - first).count();
      for (int day = 1; day <= length; ++day) {
        const bool given = parts_.monthDays.empty() ? day == static_cast<int>(static_cast<unsigned>(parts_.start.day()))
                                                    : matchesMonthDay(day, length);
        if (given) chosen[static_cast<std::size_t>(offset + day)] = true;
      }
    }
  }
  if (!parts_.weekdays.empty()) {
    // Weekdays narrow the days when days of the month or year were given,
    // else they replace them: counted within each month given, or within
    // the year.
    const bool narrowing = !parts_.yearDays.empty() || !parts_.monthDays.empty();
    auto apply = [&](sys_days from, int length) {
      const auto named = weekdaysWithin(parts_.weekdays, from, length);
      const int offset = (from - first).count();
      for (int day = 1; day <= length; ++day) {
        const auto at = static_cast<std::size_t>(offset + day);
        chosen[at] =
            narrowing ? chosen[at] && named[static_cast<std::size_t>(day)] : named[static_cast<std::size_t>(day)];
      }
    };
    if (!parts_.months.empty() && parts_.yearDays.empty()) {
      for (int m : parts_.months) {
        if (m < 1 || m > 12) continue;
        const year_month month = y / std::chrono::month(static_cast<unsigned>(m));
        apply(sys_days(month / 1), daysIn(month));
      }
    } else {
      apply(first, count);
    }
  }
  std::vector<int> days;
  for (int day = 1; day <= count; ++day) {
    if (chosen[static_cast<std::size_t>(day)]) days.push_back(day);
  }
  return keptBySetPosition(days);
}

int RecurrenceDays::mostDaysInOnePeriod() const {
  // A weekday falls at most this often in a month, and in a year.
  constexpr int weekdaysInAMonth = 5;
  constexpr int weekdaysInAYear = 56;
  auto count = [](const auto& values) { return static_cast<int>(values.size()); };
  const bool daysGiven =
      !parts_.monthDays.empty() || !parts_.weekdays.empty() || !parts_.yearDays.empty() || !parts_.weekNumbers.empty();
  int days = 0;
  if (parts_.frequency == Frequency::monthly) {
    // The start's day stands in for the days not given.
    days = daysGiven ? daysInLongestMonth : 1;
    if (!parts_.monthDays.empty()) days = std::min(days, count(parts_.monthDays));
    if (!parts_.yearDays.empty()) days = std::min(days, count(parts_.yearDays));
    if (!parts_.weekdays.empty()) {
      int named = 0;
      for (const Weekday& entry : parts_.weekdays) named += entry.position == 0 ? weekdaysInAMonth : 1;
      days = std::min(days, named);
    }
  } else {
    const int months = parts_.months.empty() ? monthsInLongestYear : count(parts_.months);
    // The start's day of the start's month, or of each month given.
    days = daysGiven ? std::min(daysInLongestYear, months * daysInLongestMonth) : (parts_.months.empty() ? 1 : months);
    if (!parts_.monthDays.empty()) days = std::min(days, count(parts_.monthDays) * months);
    if (!parts_.yearDays.empty()) days = std::min(days, count(parts_.yearDays));
    if (!parts_.weekNumbers.empty()) days = std::min(days, count(parts_.weekNumbers) * 7);
    if (!parts_.weekdays.empty()) {
      // A position counts within each month given, else within the year;
      // with week numbers it is not trusted to narrow at all.
      const bool positionsCount = parts_.weekNumbers.empty();
      const int eachMonth = parts_.months.empty() ? weekdaysInAYear : weekdaysInAMonth * months;
      const int onePositioned = parts_.months.empty() ? 1 : months;
      int named = 0;
      for (const Weekday& entry : parts_.weekdays) {
        named += entry.position != 0 && positionsCount ? onePositioned : eachMonth;
      }
      days = std::min(days, named);
    }
  }
  return days;
}

bool RecurrenceDays::neverFalls() const {
  if (parts_.frequency != Frequency::monthly && parts_.frequency != Frequency::yearly) return false;
  if (!parts_.setPositions.empty()) {
    const int most = mostDaysInOnePeriod();
    if (std::all_of(parts_.setPositions.begin(), parts_.setPositions.end(),
                    [most](int position) { return position > most || -position > most; })) {
      return true;
    }
  }
  if (!isJudged()) return false;
  const int interval = std::max(parts_.interval, 1);
  const int startYear = static_cast<int>(parts_.start.year());
  if (parts_.frequency == Frequency::monthly) {
    // Refused by the library: it yields nothing, at once.
    if (!parts_.weekNumbers.empty() || !parts_.yearDays.empty()) return true;
    const std::int64_t first =
        static_cast<std::int64_t>(startYear) * 12 + static_cast<unsigned>(parts_.start.month()) - 1;
    // Every month the rule steps through has its like within one cycle.
    for (std::int64_t k = 0; k < cycleYears * 12; ++k) {
      const std::int64_t index = first + (k * interval) % (cycleYears * 12);
      const year_month month{year(static_cast<int>(index / 12)),
                             std::chrono::month(static_cast<unsigned>(index % 12 + 1))};
      if (!daysOfMonth(month).empty()) return false;
    }
    return true;
  }
  if (parts_.frequency == Frequency::yearly) {
    for (int k = 0; k < cycleYears; ++k) {
      const int y = startYear + static_cast<int>((static_cast<std::int64_t>(k) * interval) % cycleYears);
      if (!daysOfYear(year(y)).empty()) return false;
    }
    return true;
  }
  return false;
}

}  // namespace wf
