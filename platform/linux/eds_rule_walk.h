#pragma once
// One recurrence rule of an event (an RRULE or an EXRULE), walked as the
// calendar service walks it, for the starts that fall in a span of time, and
// bounded in the candidate times the rule's iterator may try.
//
// libical's iterator searches inside a single step until a candidate time
// passes every part of the rule: a minute or a second at a time for a rule
// repeating that often, until the year 2582 for a rule that never yields
// (a monthly or yearly one steps through its months or years to 20000). So
// steps are not counted but bounded before the iterator is asked: a rule
// whose days (RecurrenceDays) fall on none of the span's is not asked at
// all, the iterator starts shortly before the span (or the days of it the
// rule can fall on) and is handed an end (UNTIL) where its search stops, and
// the candidate times between the two are taken from a budget first. A
// monthly or yearly rule that falls on no day at all is never asked.
//
// The candidate times charged are those libical tries: a rule repeating
// more often than daily tries each of its steps, one repeating daily or
// less often steps a period at a time (a yearly one a year) and tries only
// the days its parts can name in each (see candidates()).
//
// A counted rule repeating more often than daily whose parts narrow its
// steps (office hours: every half hour from nine to twelve on weekdays,
// 20,000 times) cannot be counted out on its clock alone: it is restarted
// near the span with the count left there counted a day at a time, each
// day it can fall on holding the times libical yields on the first whole
// one (see countedRestart()).
//
// Rules of the Chinese and Korean calendars (RSCALE=CHINESE, DANGI), which
// the library computes astronomically, cost it about 128 times what a
// Gregorian candidate does: their candidates are charged so, and their days
// (LunisolarDays) are judged before the library is asked, at the same cost
// a day, since its search for a month that does not come (a leap twelfth)
// does not end even when given an end.
#include <libecal/libecal.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/date.h"
#include "platform/linux/eds_zoned_times.h"
#include "platform/linux/glib_ref.h"
#include "platform/linux/lunisolar_days.h"
#include "platform/linux/recurrence_days.h"

namespace wf {

// The candidate times the rule iterators of one series may still try, and
// what they did.
struct EdsSearchBudget {
  std::size_t left = 0;
  // Candidate times taken, and the times an iterator was asked for its
  // next occurrence.
  std::size_t taken = 0;
  std::size_t steps = 0;

  // Takes `candidates` when that many are left.
  bool take(std::size_t candidates) {
    if (candidates > left) return false;
    left -= candidates;
    taken += candidates;
    return true;
  }
};

// The day-level parts of a rule for an event starting at `start` (see
// RecurrenceDays).
RecurrenceDays recurrenceDaysOf(ICalRecurrence* rule, const ICalTime* start);

class EdsRuleWalk {
 public:
  // `rule` is an RRULE or EXRULE property of an event starting at `start`,
  // read as the service reads it (EdsZonedTimes::serviceStart).
  EdsRuleWalk(const EdsZonedTimes& times, ICalProperty* rule, const ICalTime* start);

  struct Outcome {
    // Every start before this instant in the span was handed over.
    Date coveredUntil;
    // The budget ran out before the span was walked.
    bool outOfBudget = false;
    // Where the rule's COUNT runs out, when it does before the span's end.
    std::optional<Date> countEndsAt;
  };
  // Hands `each` every start of the rule in [from, to), in order (in the
  // start's zone, as the service has it), while it returns true.
  Outcome walk(Date from, Date to, EdsSearchBudget& budget,
               const std::function<bool(const ICalTime* start, Date at)>& each) const;

  // A start from which the rule yields the same occurrences from `from`
  // on: one of its own occurrences shortly before `from` (an hour for a
  // rule repeating more often than daily, else two days), with the count
  // left there (0 for a rule without COUNT); none when it is not restarted
  // (it begins near `from`, or it cannot be: a COUNT with parts that narrow
  // its steps). The search for it ends at `searchEnd`.
  struct Restart {
    GRef<ICalTime> start;
    int count = 0;
    // The rule yields nothing from there to `searchEnd`.
    bool ended = false;
    // The budget did not allow the search.
    bool outOfBudget = false;
  };
  std::optional<Restart> restart(Date from, Date searchEnd, EdsSearchBudget& budget) const;

  // The candidate times the rule's iterator may try between two instants
  // (none when `to` is not after `from`): the candidates of each day, or of
  // each period the span meets, whichever are fewer. What trying them costs
  // the search budget, and the cost of making an iterator.
  std::size_t candidates(Date from, Date to) const;
  std::size_t searchCost(Date from, Date to) const;
  std::size_t setupCost() const;

  // The rule as a new value (the property's own copy) for an iterator or a
  // copy of the event: ending at `end` when it would run past it, without
  // its COUNT (libical takes no rule with both), which whoever hands the
  // rule on carries as an end (Outcome::countEndsAt).
  GRef<ICalRecurrence> bounded(Date end) const;

  // The rule falls on no day at all (a monthly or yearly rule whose parts
  // contradict each other).
  bool neverFalls() const { return neverFalls_; }
  // False when the rule is known to fall on no day from `from` (less the
  // margin a restart needs) to `to`: only rules of the Chinese and Korean
  // calendars are judged here, whose searches the library does not end.
  // Judging their days costs the budget; none when it cannot pay.
  std::optional<bool> mayFallWithin(Date from, Date to, EdsSearchBudget& budget) const;
  // The rule repeats daily or less often, and has a count only when no
  // part narrows its steps: the iterator's search for each next
  // occurrence is short even without an end (a month for a monthly rule
  // on the 31st, eight years for a yearly one on 29 February).
  bool searchesLittle() const;
  bool isCounted() const { return count_ > 0; }
  ICalProperty* property() const { return property_; }

 private:
  GRef<ICalRecurrence> fresh() const;
  // Where the walk of [from, to) starts its iterators: the runs of days the
  // rule can fall on, widened by the margin a restart needs.
  struct Segment {
    Date from;
    Date to;
  };
  // None when the budget cannot pay for judging the days.
  std::optional<std::vector<Segment>> segments(Date from, Date to, EdsSearchBudget& budget) const;
  // The candidate times of a span of `days`, and the days a search cost
  // pays for.
  double candidatesWithin(double days) const;
  double daysWithin(std::size_t cost) const;
  // restart() for a counted rule repeating more often than daily whose
  // parts narrow its steps (see countsByDays_): none when its days or times
  // are not regular enough to count by days.
  std::optional<Restart> countedRestart(Date before, Date searchEnd, EdsSearchBudget& budget) const;
  // The dates of the rule's zone from `from` less the margin to `to`, paid
  // for from the budget; all of [from, to) when there are too many to judge
  // one by one, none when the budget cannot pay.
  struct JudgedDays {
    bool judged = false;
    std::chrono::sys_days first{};
    std::chrono::sys_days last{};
  };
  std::optional<JudgedDays> judgedDays(Date from, Date to, EdsSearchBudget& budget) const;
  bool mayFallOn(std::chrono::year_month_day day) const;

  const EdsZonedTimes& times_;
  ICalProperty* property_;
  const ICalTime* start_;
  ICalTimezone* zone_;
  GRef<ICalRecurrence> rule_;
  int count_ = 0;
  bool dateStart_ = false;
  // Seconds between occurrences of a rule repeating more often than daily.
  std::optional<std::int64_t> step_;
  // Parts that narrow or widen the rule's steps (BYDAY, BYHOUR...).
  bool narrowed_ = false;
  // The candidate times of a day, and, stepping a period at a time, of a
  // period at least `periodDays_` long (see candidates()).
  double candidatesPerDay_ = 1;
  double periodDays_ = 1;
  double candidatesPerPeriod_ = 1;
  // A counted rule repeating more often than daily whose parts narrow its
  // steps, of the Gregorian calendar, whose days are named by weekdays
  // without positions, months and days of the month alone: it is counted
  // by days when restarted.
  bool countsByDays_ = false;
  // What one candidate costs, in Gregorian candidates (see searchCost()).
  double candidateCost_ = 1;
  std::size_t setupCost_ = 0;
  RecurrenceDays days_;
  std::optional<LunisolarDays> lunisolarDays_;
  bool neverFalls_ = false;
};

}  // namespace wf
