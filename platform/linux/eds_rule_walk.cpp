#include "platform/linux/eds_rule_walk.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/linux/eds_zone_clock.h"

namespace wf {

namespace {

constexpr double secondsPerDay = 86400;
constexpr double minutesPerDay = 1440;
// A rule repeating more often than daily is restarted this long before
// what it is walked for (an hour a clock change repeats moves its rhythm);
// one repeating daily or less often two days before, so an occurrence
// begun the day before in another zone is met; it is not restarted when it
// begins within a week of that.
constexpr double subDailyMargin = 3600;
constexpr double dailyMargin = 2 * secondsPerDay;
constexpr double dailyRestartReach = 7 * secondsPerDay;
// A span longer than this (an event lasting years) is walked whole, its
// days not judged one by one.
constexpr int maxJudgedDays = 1100;
// What making an iterator costs, in candidate times; a monthly or yearly
// rule also searches its months or years for the next one with a day,
// which one that falls on some day finds within 40 years; one whose days
// are not judged may search 18,000 years.
constexpr std::size_t iteratorCost = 16;
constexpr std::size_t periodSearchCost = 512;
constexpr std::size_t unjudgedSearchCost = 20000;
// The lunisolar calendars (Chinese, Korean) are computed astronomically:
// each time a rule tries in one of them, and each occurrence it yields,
// costs the library what about 128 Gregorian candidates do (0.25-0.5 ms).
constexpr double lunisolarCandidateCost = 128;
// The shortest month and year of the Gregorian calendar and of the
// lunisolar ones, in days: a span holds no more periods of a rule than
// these fit in it.
constexpr double gregorianMonthDays = 28;
constexpr double gregorianYearDays = 365;
constexpr double lunisolarMonthDays = 29;
constexpr double lunisolarYearDays = 353;

// The lunisolar calendar a rule is written in, "CHINESE" or "DANGI"; empty
// for any other.
std::string lunisolarCalendarOf(ICalRecurrence* rule) {
  const std::string text = takeGString(i_cal_recurrence_to_string(rule));
  constexpr std::string_view key = "RSCALE=";
  const auto at = text.find(key);
  if (at == std::string::npos) return {};
  // The library keeps the name as the file wrote it.
  std::string name = text.substr(at + key.size(), text.find(';', at) - at - key.size());
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == "CHINESE" || name == "DANGI" ? name : std::string();
}

// Whether the rule moves a day its month lacks to another, rather than
// omitting it.
bool movesMissingDays(ICalRecurrence* rule) {
  const std::string text = takeGString(i_cal_recurrence_to_string(rule));
  return text.find("SKIP=FORWARD") != std::string::npos || text.find("SKIP=BACKWARD") != std::string::npos;
}

using DayOfZone = std::chrono::year_month_day;

// The length of one interval of a rule repeating more often than daily, in
// seconds; none for the others.
std::optional<std::int64_t> subDailyIntervalSeconds(ICalRecurrence* rule) {
  std::int64_t unit = 0;
  switch (i_cal_recurrence_get_freq(rule)) {
    case I_CAL_SECONDLY_RECURRENCE: unit = 1; break;
    case I_CAL_MINUTELY_RECURRENCE: unit = 60; break;
    case I_CAL_HOURLY_RECURRENCE: unit = 3600; break;
    default: return std::nullopt;
  }
  return unit * std::max<std::int64_t>(i_cal_recurrence_get_interval(rule), 1);
}

std::vector<int> values(GArray* array) {
  std::vector<int> found;
  if (!array) return found;
  for (guint i = 0; i < array->len; ++i) {
    const gshort value = g_array_index(array, gshort, i);
    if (value != I_CAL_RECURRENCE_ARRAY_MAX) found.push_back(value);
  }
  g_array_unref(array);
  return found;
}

std::size_t countOf(GArray* array) { return values(array).size(); }

// Whether any BY... part narrows or widens the rule's occurrences.
bool hasLimitingParts(ICalRecurrence* rule) {
  using Part = gshort (*)(ICalRecurrence*, guint);
  const Part parts[] = {
      i_cal_recurrence_get_by_second,  i_cal_recurrence_get_by_minute,    i_cal_recurrence_get_by_hour,
      i_cal_recurrence_get_by_day,     i_cal_recurrence_get_by_month_day, i_cal_recurrence_get_by_year_day,
      i_cal_recurrence_get_by_week_no, i_cal_recurrence_get_by_month,     i_cal_recurrence_get_by_set_pos};
  return std::any_of(std::begin(parts), std::end(parts),
                     [rule](Part part) { return part(rule, 0) != I_CAL_RECURRENCE_ARRAY_MAX; });
}

// The candidate times a day of the rule holds: its steps, and each step
// widened by the finer parts listed (a minutely rule with BYSECOND=0,30
// tries two times a minute). A part listing the rule's own unit replaces
// its steps: libical then steps through the list once per next larger
// unit, whatever the interval (BYSECOND=0 in a rule repeating every second
// tries one time a minute). A rule repeating daily or less often tries at
// most the times listed on a day (see candidatesPerPeriod too).
double candidatesPerDay(ICalRecurrence* rule) {
  auto listed = [](GArray* part) { return static_cast<double>(countOf(part)); };
  const double interval = std::max<double>(i_cal_recurrence_get_interval(rule), 1);
  const double seconds = listed(i_cal_recurrence_get_by_second_array(rule));
  const double minutes = listed(i_cal_recurrence_get_by_minute_array(rule));
  const double hours = listed(i_cal_recurrence_get_by_hour_array(rule));
  switch (i_cal_recurrence_get_freq(rule)) {
    case I_CAL_SECONDLY_RECURRENCE: return seconds > 0 ? 1440 * seconds : secondsPerDay / interval;
    case I_CAL_MINUTELY_RECURRENCE:
      return (minutes > 0 ? 24 * minutes : 1440 / interval) * std::max(seconds, 1.0);
    case I_CAL_HOURLY_RECURRENCE:
      return (hours > 0 ? hours : 24 / interval) * std::max(minutes, 1.0) * std::max(seconds, 1.0);
    default:
      return std::max(hours, 1.0) * std::max(minutes, 1.0) * std::max(seconds, 1.0);
  }
}

// How a rule repeating daily or less often steps: a day, a week, a month
// or a year at a time (times its interval), trying in each only the days
// its parts can name there (no more than its set positions keep), at the
// times listed, and a month or a year once more as it steps to it (a
// yearly rule without parts tries a day or two a year, not every day). The
// shortest such period, in days, and the most candidates one holds; a day
// and the times listed for a calendar other than the Gregorian and the
// lunisolar ones, whose periods are not judged.
struct Periods {
  double days = 1;
  double candidates = 1;
};

Periods periodsOf(ICalRecurrence* rule, const RecurrenceDays& days, bool lunisolar, double timesADay) {
  const double interval = std::max<double>(i_cal_recurrence_get_interval(rule), 1);
  if (!days.isGregorian() && !lunisolar) return {1, timesADay};
  std::size_t mostDays = static_cast<std::size_t>(std::max(days.mostDaysInOnePeriod(), 1));
  if (const std::size_t kept = countOf(i_cal_recurrence_get_by_set_pos_array(rule)); kept > 0) {
    mostDays = std::min(mostDays, kept);
  }
  const double eachPeriod = static_cast<double>(mostDays) * timesADay + 1;
  switch (i_cal_recurrence_get_freq(rule)) {
    case I_CAL_DAILY_RECURRENCE: return {interval, timesADay};
    case I_CAL_WEEKLY_RECURRENCE:
      return {7 * interval,
              static_cast<double>(std::max<std::size_t>(countOf(i_cal_recurrence_get_by_day_array(rule)), 1)) *
                  timesADay};
    case I_CAL_MONTHLY_RECURRENCE: return {(lunisolar ? lunisolarMonthDays : gregorianMonthDays) * interval, eachPeriod};
    case I_CAL_YEARLY_RECURRENCE: return {(lunisolar ? lunisolarYearDays : gregorianYearDays) * interval, eachPeriod};
    default: return {1, timesADay};
  }
}

RecurrenceDays::Frequency frequencyOf(ICalRecurrence* rule) {
  using F = RecurrenceDays::Frequency;
  switch (i_cal_recurrence_get_freq(rule)) {
    case I_CAL_SECONDLY_RECURRENCE: return F::secondly;
    case I_CAL_MINUTELY_RECURRENCE: return F::minutely;
    case I_CAL_HOURLY_RECURRENCE: return F::hourly;
    case I_CAL_WEEKLY_RECURRENCE: return F::weekly;
    case I_CAL_MONTHLY_RECURRENCE: return F::monthly;
    case I_CAL_YEARLY_RECURRENCE: return F::yearly;
    default: return F::daily;
  }
}

// An occurrence of a rule repeating more often than daily, and how many
// come before it.
struct GridPoint {
  time_t at;
  std::int64_t index;
};

// The last occurrence at or before `limit` (or the first after it, when a
// clock change carries the series past it) of a rule that repeats every
// `step` seconds from `first`, stepped as the library's expansion steps it:
// from each occurrence's wall-clock time, `step` seconds of elapsed time to
// the next wall-clock time. So the series follows elapsed time, except
// where an occurrence falls into the hour a clock change repeats: its
// wall-clock time is read as the later of the two, and every later
// occurrence moves with it. Between such hours whole intervals are counted
// at once; the hours are found where the clock's offset drops.
GridPoint lastSubDailyOccurrence(const EdsZoneClock& clock, GridPoint first, std::int64_t step, time_t limit) {
  // The first occurrence k >= 1 steps from `origin` at or after `at`.
  auto stepsTo = [step](time_t at, time_t origin) {
    const std::int64_t k = at > origin ? (at - origin + step - 1) / step : 1;
    return std::max<std::int64_t>(k, 1);
  };
  GridPoint occurrence = first;
  for (auto change = clock.nextChange(first.at, limit); change; change = clock.nextChange(change->at, limit)) {
    if (change->after >= change->before) continue;
    // The clock goes back at `change->at`: step through the wall-clock
    // times that occur twice.
    const time_t high = change->at;
    const std::int64_t repeated = change->before - change->after;
    const std::int64_t k = stepsTo(high - repeated, occurrence.at);
    GridPoint point{static_cast<time_t>(occurrence.at + k * step), occurrence.index + k};
    while (point.at < high + repeated && point.at <= limit) {
      const time_t read = clock.seconds(clock.time(point.at).get());
      occurrence = {read, point.index};
      // Always forward, whatever the zone's data says.
      point = {static_cast<time_t>(std::max(read, point.at) + step), point.index + 1};
    }
  }
  if (occurrence.at < limit) {
    const std::int64_t steps = (limit - occurrence.at) / step;
    occurrence = {static_cast<time_t>(occurrence.at + steps * step), occurrence.index + steps};
  }
  return occurrence;
}

}  // namespace

namespace {

std::vector<RecurrenceDays::Weekday> weekdaysOf(ICalRecurrence* rule) {
  std::vector<RecurrenceDays::Weekday> weekdays;
  for (int entry : values(i_cal_recurrence_get_by_day_array(rule))) {
    weekdays.push_back({.weekday = static_cast<int>(i_cal_recurrence_day_day_of_week(static_cast<gshort>(entry))),
                        .position = i_cal_recurrence_day_position(static_cast<gshort>(entry))});
  }
  return weekdays;
}

// Whether the rule's hours, minutes and seconds (those it lists) hold the
// wall-clock time of `time`.
bool listsTimeOf(ICalRecurrence* rule, ICalTime* time) {
  auto holds = [](GArray* part, int value) {
    const auto listed = values(part);
    return listed.empty() || std::find(listed.begin(), listed.end(), value) != listed.end();
  };
  return holds(i_cal_recurrence_get_by_hour_array(rule), i_cal_time_get_hour(time)) &&
         holds(i_cal_recurrence_get_by_minute_array(rule), i_cal_time_get_minute(time)) &&
         holds(i_cal_recurrence_get_by_second_array(rule), i_cal_time_get_second(time));
}

// Whether RecurrenceDays judges the rule's days exactly, as libical
// filters the steps of a rule repeating more often than daily: its days
// are named by weekday (without a position), month and day of the month
// alone.
bool judgedExactly(ICalRecurrence* rule) {
  if (countOf(i_cal_recurrence_get_by_year_day_array(rule)) > 0 ||
      countOf(i_cal_recurrence_get_by_week_no_array(rule)) > 0 ||
      countOf(i_cal_recurrence_get_by_set_pos_array(rule)) > 0) {
    return false;
  }
  const auto weekdays = weekdaysOf(rule);
  return std::all_of(weekdays.begin(), weekdays.end(),
                     [](const RecurrenceDays::Weekday& entry) { return entry.position == 0; });
}

// The days of a rule of `calendar` (see lunisolarCalendarOf).
std::optional<LunisolarDays> lunisolarDaysOf(ICalRecurrence* rule, const std::string& calendar) {
  if (calendar.empty() || movesMissingDays(rule)) return std::nullopt;
  LunisolarDays::Parts parts;
  for (int month : values(i_cal_recurrence_get_by_month_array(rule))) {
    parts.months.push_back({.number = i_cal_recurrence_month_month(static_cast<gshort>(month)),
                            .leap = i_cal_recurrence_month_is_leap(static_cast<gshort>(month)) != FALSE});
  }
  parts.monthDays = values(i_cal_recurrence_get_by_month_day_array(rule));
  parts.yearDays = values(i_cal_recurrence_get_by_year_day_array(rule));
  parts.weekdays = weekdaysOf(rule);
  return LunisolarDays::of(calendar, std::move(parts));
}

}  // namespace

RecurrenceDays recurrenceDaysOf(ICalRecurrence* rule, const ICalTime* start) {
  auto* time = const_cast<ICalTime*>(start);
  RecurrenceDays::Parts parts;
  parts.frequency = frequencyOf(rule);
  parts.interval = i_cal_recurrence_get_interval(rule);
  parts.months = values(i_cal_recurrence_get_by_month_array(rule));
  parts.weekNumbers = values(i_cal_recurrence_get_by_week_no_array(rule));
  parts.yearDays = values(i_cal_recurrence_get_by_year_day_array(rule));
  parts.monthDays = values(i_cal_recurrence_get_by_month_day_array(rule));
  parts.setPositions = values(i_cal_recurrence_get_by_set_pos_array(rule));
  parts.weekdays = weekdaysOf(rule);
  const std::string text = takeGString(i_cal_recurrence_to_string(rule));
  parts.otherCalendar = text.find("RSCALE") != std::string::npos || text.find("SKIP") != std::string::npos;
  parts.start = std::chrono::year(i_cal_time_get_year(time)) / std::chrono::month(i_cal_time_get_month(time)) /
                std::chrono::day(i_cal_time_get_day(time));
  return RecurrenceDays(std::move(parts));
}

EdsRuleWalk::EdsRuleWalk(const EdsZonedTimes& times, ICalProperty* rule, const ICalTime* start)
    : times_(times),
      property_(rule),
      start_(start),
      zone_(i_cal_time_get_timezone(const_cast<ICalTime*>(start))),
      rule_(fresh()),
      days_(RecurrenceDays::Parts{}) {
  if (!zone_) zone_ = times_.shownZone();
  if (!rule_) return;
  count_ = std::max(i_cal_recurrence_get_count(rule_.get()), 0);
  dateStart_ = i_cal_time_is_date(const_cast<ICalTime*>(start));
  if (!dateStart_) step_ = subDailyIntervalSeconds(rule_.get());
  narrowed_ = hasLimitingParts(rule_.get());
  candidatesPerDay_ = candidatesPerDay(rule_.get());
  days_ = recurrenceDaysOf(rule_.get(), start);
  neverFalls_ = days_.neverFalls();
  const auto frequency = i_cal_recurrence_get_freq(rule_.get());
  const std::string lunisolarCalendar = lunisolarCalendarOf(rule_.get());
  lunisolarDays_ = lunisolarDaysOf(rule_.get(), lunisolarCalendar);
  if (!lunisolarCalendar.empty()) candidateCost_ = lunisolarCandidateCost;
  if (!subDailyIntervalSeconds(rule_.get())) {
    const Periods periods = periodsOf(rule_.get(), days_, !lunisolarCalendar.empty(), candidatesPerDay_);
    periodDays_ = periods.days;
    candidatesPerPeriod_ = periods.candidates;
  } else {
    candidatesPerPeriod_ = candidatesPerDay_;
  }
  countsByDays_ = step_ && count_ > 0 && narrowed_ && days_.isGregorian() && judgedExactly(rule_.get());
  setupCost_ = iteratorCost;
  if (frequency == I_CAL_MONTHLY_RECURRENCE || frequency == I_CAL_YEARLY_RECURRENCE) {
    setupCost_ += days_.isJudged() ? periodSearchCost : unjudgedSearchCost;
  }
}

GRef<ICalRecurrence> EdsRuleWalk::fresh() const {
  return GRef<ICalRecurrence>::adopt(i_cal_property_isa(property_) == I_CAL_EXRULE_PROPERTY
                                         ? i_cal_property_get_exrule(property_)
                                         : i_cal_property_get_rrule(property_));
}

double EdsRuleWalk::candidatesWithin(double days) const {
  // Each period the span meets, or each day, whichever holds fewer.
  const double periods = std::ceil(days / periodDays_) + 1;
  return std::min(days * candidatesPerDay_, periods * candidatesPerPeriod_);
}

double EdsRuleWalk::daysWithin(std::size_t cost) const {
  const double candidates = static_cast<double>(cost) / candidateCost_;
  const double byDays = candidates / candidatesPerDay_;
  const double byPeriods = std::max(std::floor(candidates / candidatesPerPeriod_) - 1, 0.0) * periodDays_;
  return std::max(byDays, byPeriods);
}

std::size_t EdsRuleWalk::candidates(Date from, Date to) const {
  if (to <= from) return 0;
  return static_cast<std::size_t>(std::ceil(candidatesWithin(to.timeIntervalSince(from) / secondsPerDay)));
}

std::size_t EdsRuleWalk::searchCost(Date from, Date to) const {
  if (to <= from) return 0;
  return static_cast<std::size_t>(
      std::ceil(candidatesWithin(to.timeIntervalSince(from) / secondsPerDay) * candidateCost_));
}

std::size_t EdsRuleWalk::setupCost() const { return setupCost_; }

bool EdsRuleWalk::searchesLittle() const {
  return rule_ && !subDailyIntervalSeconds(rule_.get()) && !(count_ > 0 && narrowed_);
}

GRef<ICalRecurrence> EdsRuleWalk::bounded(Date end) const {
  auto rule = fresh();
  if (!rule) return rule;
  // libical takes no rule with both a count and an end: whoever hands the
  // rule on counts (see walk()).
  i_cal_recurrence_set_count(rule.get(), 0);
  // The rule's own end, as the service reads it: a date ends with its
  // day, a time without a zone is in the start's.
  auto until = GRef<ICalTime>::adopt(i_cal_recurrence_get_until(rule.get()));
  if (until && !i_cal_time_is_null_time(until.get())) {
    Date ownEnd;
    if (i_cal_time_is_date(until.get()) && !dateStart_) {
      i_cal_time_adjust(until.get(), 1, 0, 0, 0);
      i_cal_time_set_is_date(until.get(), FALSE);
      i_cal_time_set_time(until.get(), 0, 0, 0);
      ownEnd = times_.instant(until.get(), zone_);
    } else {
      ownEnd = times_.instant(until.get(), i_cal_time_is_utc(until.get()) ? nullptr : zone_);
    }
    if (ownEnd <= end) return rule;
  }
  GRef<ICalTime> bound;
  if (dateStart_) {
    // Through the date `end` falls on in the shown zone.
    const DayOfZone date = EdsZoneClock(times_.shownZone()).day(end);
    bound = GRef<ICalTime>::adopt(i_cal_time_new_null_time());
    i_cal_time_set_date(bound.get(), static_cast<int>(date.year()),
                        static_cast<int>(static_cast<unsigned>(date.month())),
                        static_cast<int>(static_cast<unsigned>(date.day())));
    i_cal_time_set_is_date(bound.get(), TRUE);
  } else {
    bound = GRef<ICalTime>::adopt(i_cal_time_new_from_timet_with_zone(static_cast<time_t>(std::ceil(end.unixSeconds())),
                                                                      FALSE, i_cal_timezone_get_utc_timezone()));
  }
  i_cal_recurrence_set_until(rule.get(), bound.get());
  return rule;
}

std::optional<EdsRuleWalk::Restart> EdsRuleWalk::restart(Date from, Date searchEnd, EdsSearchBudget& budget) const {
  if (!rule_) return std::nullopt;
  const Date before = from.adding(step_ ? -subDailyMargin : -dailyMargin);
  auto* start = const_cast<ICalTime*>(start_);
  const Date first = times_.instant(start);
  if (!step_) {
    // Daily and less often: the library finds the first occurrence from
    // `before` on, its search ending at `searchEnd`.
    if (count_ > 0 || first >= before.adding(-dailyRestartReach)) return std::nullopt;
    if (!budget.take(setupCost_ + searchCost(before, searchEnd)))
      return Restart{.start = {}, .count = 0, .ended = false, .outOfBudget = true};
    auto from = GRef<ICalTime>::adopt(
        i_cal_time_new_from_timet_with_zone(static_cast<time_t>(before.unixSeconds()), dateStart_, zone_));
    auto rule = bounded(searchEnd);
    auto iterator = GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(rule.get(), start));
    if (!iterator || !i_cal_recur_iterator_set_start(iterator.get(), from.get())) return std::nullopt;
    ++budget.steps;
    auto next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()));
    if (!next || i_cal_time_is_null_time(next.get()))
      return Restart{.start = {}, .count = 0, .ended = true, .outOfBudget = false};
    i_cal_time_set_timezone(next.get(), zone_);
    return Restart{.start = std::move(next), .count = 0, .ended = false, .outOfBudget = false};
  }
  // More often than daily: the occurrence is counted out on the start's
  // clock, so a count can be carried too; where parts narrow the steps,
  // it is counted by days.
  if (first >= before) return std::nullopt;
  if (count_ > 0 && narrowed_) return countsByDays_ ? countedRestart(before, searchEnd, budget) : std::nullopt;
  const EdsZoneClock clock(zone_);
  // Each week since the start is looked at for a clock change.
  const auto weeks =
      static_cast<std::size_t>(before.timeIntervalSince(first) / static_cast<double>(EdsZoneClock::week)) + 1;
  if (!budget.take(clock.isUTC() ? 1 : weeks))
    return Restart{.start = {}, .count = 0, .ended = false, .outOfBudget = true};
  GridPoint point =
      lastSubDailyOccurrence(clock, {clock.seconds(start), 0}, *step_, static_cast<time_t>(before.unixSeconds()));
  auto next = clock.time(point.at);
  // libical started at a time the rule's hours, minutes or seconds leave
  // out moves to the next hour they list keeping its minutes (from 16:45,
  // every quarter of six o'clock yields 18:45 first), or skips the day:
  // only the start's own day, so the rule is started on the day before,
  // where a day's candidates cost no more than a minutely rule's.
  if (narrowed_ && candidatesPerDay_ <= minutesPerDay && !listsTimeOf(rule_.get(), next.get())) {
    const Date dayBegins = clock.midnight(clock.day(times_.instant(next.get())));
    point = lastSubDailyOccurrence(clock, {clock.seconds(start), 0}, *step_,
                                   static_cast<time_t>(dayBegins.unixSeconds()) - 1);
    next = clock.time(point.at);
  }
  auto until = GRef<ICalTime>::adopt(i_cal_recurrence_get_until(rule_.get()));
  if (until && !i_cal_time_is_null_time(until.get()) &&
      times_.instant(until.get(), zone_) < times_.instant(next.get())) {
    return Restart{.start = {}, .count = 0, .ended = true, .outOfBudget = false};
  }
  if (count_ > 0) {
    if (point.index >= count_) return Restart{.start = {}, .count = 0, .ended = true, .outOfBudget = false};
    return Restart{.start = std::move(next),
                   .count = static_cast<int>(count_ - point.index),
                   .ended = false,
                   .outOfBudget = false};
  }
  return Restart{.start = std::move(next), .count = 0, .ended = false, .outOfBudget = false};
}

std::optional<EdsRuleWalk::JudgedDays> EdsRuleWalk::judgedDays(Date from, Date to, EdsSearchBudget& budget) const {
  const double margin = step_ ? subDailyMargin : dailyMargin;
  const EdsZoneClock clock(zone_);
  const std::chrono::sys_days first(clock.day(from.adding(-margin)));
  const std::chrono::sys_days last(clock.day(to));
  const auto count = (last - first).count() + 1;
  // A day of the Chinese calendar costs ICU what a step costs the library;
  // their rules are never handed on unjudged, so a span the budget cannot
  // pay for ends the search.
  if (lunisolarDays_ && !budget.take(static_cast<std::size_t>(count * lunisolarCandidateCost))) return std::nullopt;
  if (count > maxJudgedDays) return JudgedDays{};
  return JudgedDays{.judged = true, .first = first, .last = last};
}

bool EdsRuleWalk::mayFallOn(DayOfZone day) const {
  return lunisolarDays_ ? lunisolarDays_->mayFallOn(day) : days_.mayFallOn(day);
}

std::optional<bool> EdsRuleWalk::mayFallWithin(Date from, Date to, EdsSearchBudget& budget) const {
  if (!lunisolarDays_ || to <= from) return true;
  const auto days = judgedDays(from, to, budget);
  if (!days) return std::nullopt;
  if (!days->judged) return true;
  for (std::chrono::sys_days date = days->first; date <= days->last; date += std::chrono::days(1)) {
    if (mayFallOn(DayOfZone(date))) return true;
  }
  return false;
}

std::optional<std::vector<EdsRuleWalk::Segment>> EdsRuleWalk::segments(Date from, Date to,
                                                                       EdsSearchBudget& budget) const {
  const double margin = step_ ? subDailyMargin : dailyMargin;
  const auto days = judgedDays(from, to, budget);
  if (!days) return std::nullopt;
  if (!days->judged) return std::vector<Segment>{{from, to}};
  const DayOfZone firstDay(days->first);
  const DayOfZone lastDay(days->last);
  // Runs of days the rule can fall on; a rule repeating daily or less
  // often steps through the others at a candidate a day, so only one
  // repeating more often (without a count to carry) starts again at each.
  const bool restartsEachRun = step_ && !(count_ > 0 && narrowed_);
  const EdsZoneClock clock(zone_);
  std::vector<Segment> found;
  std::optional<std::chrono::sys_days> runStart;
  for (std::chrono::sys_days date = firstDay; date <= std::chrono::sys_days(lastDay) + std::chrono::days(1);
       date += std::chrono::days(1)) {
    const bool falls = date <= std::chrono::sys_days(lastDay) && mayFallOn(DayOfZone(date));
    if (falls && !runStart) runStart = date;
    if (falls || !runStart) continue;
    const Date runFrom = std::max(from, clock.midnight(DayOfZone(*runStart)).adding(-margin));
    const Date runTo = std::min(to, clock.midnight(DayOfZone(date)).adding(margin));
    runStart.reset();
    if (runTo <= runFrom) continue;
    if (!restartsEachRun && !found.empty()) {
      found.back().to = to;
      continue;
    }
    if (!found.empty() && runFrom <= found.back().to) {
      found.back().to = std::max(found.back().to, runTo);
    } else {
      found.push_back({runFrom, restartsEachRun ? runTo : to});
    }
  }
  return found;
}

EdsRuleWalk::Outcome EdsRuleWalk::walk(Date from, Date to, EdsSearchBudget& budget,
                                       const std::function<bool(const ICalTime*, Date)>& each) const {
  Outcome outcome{.coveredUntil = to, .outOfBudget = false, .countEndsAt = {}};
  if (!rule_ || neverFalls_ || to <= from) return outcome;
  const auto runs = segments(from, to, budget);
  if (!runs) return {.coveredUntil = from, .outOfBudget = true, .countEndsAt = {}};
  for (const Segment& segment : *runs) {
    const auto restarted = restart(segment.from, segment.to, budget);
    if (restarted && restarted->outOfBudget)
      return {.coveredUntil = std::max(from, segment.from), .outOfBudget = true, .countEndsAt = {}};
    if (restarted && restarted->ended) continue;
    GRef<ICalTime> start =
        restarted ? restarted->start : GRef<ICalTime>::adopt(i_cal_time_clone(const_cast<ICalTime*>(start_)));
    // Occurrences the count leaves from the iterator's start (0: no count).
    std::int64_t remaining = restarted ? restarted->count : count_;
    const Date first = times_.instant(start.get());
    // The iterator searches no further than the segment, or than the
    // budget lets it.
    Date end = segment.to;
    bool cut = false;
    if (!budget.take(setupCost_ + searchCost(first, end))) {
      if (budget.left <= setupCost_)
        return {.coveredUntil = std::max(from, segment.from), .outOfBudget = true, .countEndsAt = {}};
      end = first.adding(daysWithin(budget.left - setupCost_) * secondsPerDay);
      budget.take(budget.left);
      cut = true;
      if (end <= segment.from)
        return {.coveredUntil = std::max(from, segment.from), .outOfBudget = true, .countEndsAt = {}};
    }
    auto rule = bounded(end);
    auto iterator = GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(rule.get(), start.get()));
    if (!iterator) return outcome;
    GRef<ICalTime> previous;
    for (;;) {
      ++budget.steps;
      auto next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()));
      if (!next || i_cal_time_is_null_time(next.get())) break;
      // The service's walk ends where the rule stops moving.
      if (previous && i_cal_time_compare(next.get(), previous.get()) == 0) return outcome;
      i_cal_time_set_timezone(next.get(), zone_);
      const Date at = times_.instant(next.get());
      if (at >= end) break;
      if (at >= from && !each(next.get(), at)) return {.coveredUntil = at, .outOfBudget = false, .countEndsAt = {}};
      if (remaining > 0 && --remaining == 0) {
        outcome.countEndsAt = at;
        return outcome;
      }
      previous = std::move(next);
    }
    if (cut) return {.coveredUntil = std::max(from, end), .outOfBudget = true, .countEndsAt = {}};
  }
  return outcome;
}

}  // namespace wf
