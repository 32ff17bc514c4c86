// EdsRuleWalk::countedRestart: a counted rule repeating more often than
// daily whose parts narrow its steps, restarted near a span with the count
// left there counted a day at a time.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/linux/eds_rule_walk.h"
#include "platform/linux/eds_zone_clock.h"

namespace wf {

namespace {

constexpr std::int64_t daySeconds = 86400;
// The first whole day the rule falls on after its start's day is looked
// for this far: two months hold a 31st.
constexpr int maxDaysToFirstWholeDay = 62;
// Times of the rule this close to a clock change may be moved, doubled or
// dropped by it.
constexpr std::int64_t clockChangeReach = 3600;

using Day = std::chrono::sys_days;

std::int64_t secondOfDay(ICalTime* time) {
  return i_cal_time_get_hour(time) * std::int64_t{3600} + i_cal_time_get_minute(time) * std::int64_t{60} +
         i_cal_time_get_second(time);
}

std::int64_t floorDivide(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

Day dayOf(ICalTime* time) {
  return Day(std::chrono::year(i_cal_time_get_year(time)) / std::chrono::month(i_cal_time_get_month(time)) /
             std::chrono::day(i_cal_time_get_day(time)));
}

}  // namespace

// libical yields such a rule's steps (a whole number of them fills a day)
// that pass its parts: on each day whose clock does not change, the same
// times of day on every day the rule's days allow. So the occurrences up
// to a day near the span are those libical yields from the start through
// the first whole day the rule falls on, and then that day's number for
// each day it falls on; the restart is the first of that day's times on
// the first day near the span the rule falls on, one of its own
// occurrences. A clock change keeps the rhythm only when it moves the
// clock by whole steps, and the times of the day it falls on only when none
// lies near it; otherwise the rule is not restarted.
std::optional<EdsRuleWalk::Restart> EdsRuleWalk::countedRestart(Date before, Date searchEnd,
                                                                EdsSearchBudget& budget) const {
  const std::int64_t step = *step_;
  if (daySeconds % step != 0) return std::nullopt;
  const EdsZoneClock clock(zone_);
  auto* start = const_cast<ICalTime*>(start_);
  const Date first = times_.instant(start);
  const Day startDay(clock.day(first));
  const Day restartDay(clock.day(before));
  auto midnight = [&](Day day) { return clock.midnight(std::chrono::year_month_day(day)); };
  auto mayFallOn = [&](Day day) { return days_.mayFallOn(std::chrono::year_month_day(day)); };
  auto changesOn = [&](Day day) {
    return clock.offset(static_cast<time_t>(midnight(day).unixSeconds())) !=
           clock.offset(static_cast<time_t>(midnight(day + std::chrono::days(1)).unixSeconds()));
  };
  const auto outOfBudget = Restart{.start = {}, .count = 0, .ended = false, .outOfBudget = true};
  const auto ended = Restart{.start = {}, .count = 0, .ended = true, .outOfBudget = false};

  // The first whole day the rule falls on, its clock unchanged.
  Day learned = startDay + std::chrono::days(1);
  if (!budget.take(maxDaysToFirstWholeDay)) return outOfBudget;
  while (!(mayFallOn(learned) && !changesOn(learned))) {
    learned += std::chrono::days(1);
    if (learned - startDay > std::chrono::days(maxDaysToFirstWholeDay)) return std::nullopt;
  }
  // Begins near the span: walked from its start.
  if (learned >= restartDay) return std::nullopt;

  // What libical yields from the start through that day, and its times.
  const Date learnedEnd = midnight(learned + std::chrono::days(1));
  if (!budget.take(setupCost_ + searchCost(first, learnedEnd))) return outOfBudget;
  auto iterator =
      GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(bounded(learnedEnd).get(), const_cast<ICalTime*>(start)));
  if (!iterator) return std::nullopt;
  std::int64_t yielded = 0;
  std::vector<std::int64_t> times;
  GRef<ICalTime> previous;
  for (;;) {
    ++budget.steps;
    auto next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()));
    if (!next || i_cal_time_is_null_time(next.get())) break;
    if (previous && i_cal_time_compare(next.get(), previous.get()) == 0) return std::nullopt;
    i_cal_time_set_timezone(next.get(), zone_);
    if (times_.instant(next.get()) >= learnedEnd) break;
    // The count runs out before the span: walked from its start.
    if (++yielded >= count_) return std::nullopt;
    if (dayOf(next.get()) == learned) times.push_back(secondOfDay(next.get()));
    previous = std::move(next);
  }
  if (times.empty()) return std::nullopt;
  std::sort(times.begin(), times.end());

  // The first day from the restart's on that the rule falls on.
  const Day lastDay(clock.day(searchEnd));
  if (restartDay > lastDay) return ended;
  if (!budget.take(static_cast<std::size_t>((lastDay - restartDay).count()) + 1)) return outOfBudget;
  Day restartOn = restartDay;
  while (!mayFallOn(restartOn)) {
    if (restartOn == lastDay) return ended;
    restartOn += std::chrono::days(1);
  }

  // The days between, each holding the same times.
  const auto between = static_cast<std::size_t>((restartOn - learned).count());
  if (!budget.take(between)) return outOfBudget;
  std::int64_t falls = 0;
  for (Day day = learned + std::chrono::days(1); day < restartOn; day += std::chrono::days(1)) {
    if (mayFallOn(day)) ++falls;
  }
  // The clock changes from there to the restart's day.
  const auto from = static_cast<time_t>(learnedEnd.unixSeconds());
  const auto to = static_cast<time_t>(midnight(restartOn + std::chrono::days(1)).unixSeconds());
  if (!budget.take(static_cast<std::size_t>((to - from) / EdsZoneClock::week) + 1)) return outOfBudget;
  for (auto change = clock.nextChange(from, to); change; change = clock.nextChange(change->at, to)) {
    if ((change->after - change->before) % step != 0) return std::nullopt;
    // The wall-clock seconds near the change, counted from 1970.
    const std::int64_t low = change->at + std::min(change->before, change->after) - clockChangeReach;
    const std::int64_t high = change->at + std::max(change->before, change->after) + clockChangeReach;
    for (std::int64_t day = floorDivide(low, daySeconds); day <= floorDivide(high, daySeconds); ++day) {
      if (!mayFallOn(Day(std::chrono::days(day)))) continue;
      for (std::int64_t time : times) {
        const std::int64_t at = day * daySeconds + time;
        if (at >= low && at <= high) return std::nullopt;
      }
    }
  }

  const std::int64_t left = count_ - yielded - falls * static_cast<std::int64_t>(times.size());
  if (left <= 0) return ended;
  auto restartAt = clock.wallClock(std::chrono::year_month_day(restartOn), times.front());
  const Date at = times_.instant(restartAt.get());
  if (at >= searchEnd) return ended;
  auto until = GRef<ICalTime>::adopt(i_cal_recurrence_get_until(rule_.get()));
  if (until && !i_cal_time_is_null_time(until.get()) && times_.instant(until.get(), zone_) < at) return ended;
  return Restart{.start = std::move(restartAt), .count = static_cast<int>(left), .ended = false, .outOfBudget = false};
}

}  // namespace wf
