#pragma once
// Turns the events of one calendar, as its service holds them, into the
// occurrences of a window: a recurring event's rules are expanded in the
// zone of its start (so it keeps its wall-clock time across daylight-saving
// changes), its excluded dates are skipped, and an occurrence that was
// moved or changed on its own replaces the one its recurrence identifier
// names. All-day events and floating times are read in the zone the
// calendars are shown in.
//
// The service's expansion (libecal) walks each rule from the event's start
// and gathers every occurrence that overlaps the range it is asked for
// before it hands over the first, and libical searches inside each step of
// a rule for a time that passes all its parts; neither can be stopped from
// outside. So each series is walked first by bounded walks of our own
// (EdsRuleWalk), and the service is handed only what those walks show it
// can expand within the same bounds: the event itself (restarted near the
// window when it began long ago, its rules given an end at the window's),
// or, when that would take longer, yield more than the bounds allow or
// gather many occurrences of one day at once, copies whose rules are
// replaced by the occurrences found, as extra dates, a few at a time.
#include <libecal/libecal.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/calendar.h"
#include "platform/calendar.h"
#include "platform/linux/eds_rule_walk.h"
#include "platform/linux/eds_zoned_times.h"
#include "platform/linux/glib_ref.h"

namespace wf {

// The components that share one UID: the event with its rules (absent when
// only single occurrences were shared with us) and the occurrences changed
// on their own, by their recurrence identifier as the service writes it.
struct EdsSeries {
  GRef<ICalComponent> master;
  std::map<std::string, GRef<ICalComponent>> detached;
};

class EdsSeriesExpander {
 public:
  using ZoneLookup = EdsZonedTimes::ZoneLookup;

  // What expanding asked of the recurrence rules, added up over the series
  // expanded; tests hold it against the bounds below.
  struct Work {
    // Candidate times our own walks let rule iterators try, and the times
    // they asked an iterator for its next occurrence.
    std::size_t searched = 0;
    std::size_t steps = 0;
    // Candidate times the service's expansion may try, and the most
    // occurrences one call of it may gather before it hands over the first
    // (its cost grows with the square of one day's count).
    std::size_t serviceSearched = 0;
    std::size_t serviceGathered = 0;
  };

  // `work`, when given, outlives the expander.
  EdsSeriesExpander(Date windowStart, Date windowEnd, const TimeZone& shownIn, ZoneLookup lookup, Work* work = nullptr);

  // At most this many occurrences of one series are kept in a window: a
  // meeting every five minutes, day and night, for a week, far above any
  // real calendar. Occurrences that began before the window and still run
  // into it count. A series past it (one repeating every minute or second,
  // or whose occurrences last longer than the time between them) keeps its
  // earliest ones and is logged as a damaged one is.
  static constexpr std::size_t maxOccurrencesOfOneSeries = 7 * 24 * 12;

  // The candidate times (see EdsRuleWalk) the rules of one series may be
  // searched over for the window: by our walks, and as many again by the
  // service's own expansion. About a tenth of a second each: 14 hours of a
  // rule repeating every second, 35 days of one repeating every minute,
  // 137 years of a daily one walked from its start, 390 days of a daily
  // one of the Chinese calendar (see EdsRuleWalk). A series past it keeps
  // the occurrences found within it (logged), or is left out when none
  // were.
  static constexpr std::size_t maxSearchOfOneSeries = 50'000;

  // The occurrences of `series` that overlap [windowStart, windowEnd), the
  // earliest maxOccurrencesOfOneSeries of them: the event's details, one
  // copy shared by its occurrences, with each occurrence's times; calendar
  // fields are left empty. Not sorted.
  std::vector<CalendarEvent> expand(const EdsSeries& series) const;

  // The instant a component time stands for (EdsZonedTimes::instant).
  Date instant(const ICalTime* time, ICalTimezone* zone = nullptr) const { return times_.instant(time, zone); }

 private:
  // What the service is handed for an event with rules or extra dates:
  // one component, or the occurrences found in a few; none when nothing of
  // it can overlap the window.
  struct Plan {
    std::vector<GRef<ICalComponent>> components;
    // More occurrences overlap the window than the bound keeps.
    bool pastBound = false;
    // The search bound ended the walk before the window's end.
    bool outOfSearch = false;
  };
  Plan plan(ICalComponent* master, std::size_t replacedCount) const;
  // The plan without walks, for an event whose rules repeat daily or less
  // often, a few times a day at most, and cannot yield more than the bound
  // in the span of starts [from, windowEnd): the service expands it
  // itself, as it always did. What it searches comes out of the series'
  // one budget.
  std::optional<Plan> plainPlan(ICalComponent* master, const ICalTime* start,
                                const std::vector<GRef<ICalProperty>>& rules,
                                const std::vector<GRef<ICalProperty>>& exclusions, std::size_t extraDatesOverlapping,
                                Date from, EdsSearchBudget& budget) const;

  // An occurrence found by the walks, and where it came from, so a copy of
  // the event can list it.
  struct Found {
    GRef<ICalTime> time;
    Date at;
    // The extra date (RDATE) it is, or none for the start and the rules'.
    ICalProperty* extraDate = nullptr;
    bool isStart = false;
  };
  // A rule (RRULE or EXRULE) as its walk found it.
  struct Walked {
    std::shared_ptr<const EdsRuleWalk> walk;
    bool exclusion = false;
    // It has a start that overlaps the window.
    bool yields = false;
    // Where it ends for the window: its count's last occurrence, else the
    // window's end; none to keep it as it is (with its count).
    std::optional<Date> end;
  };
  // A copy of the event the service expands itself, within the search
  // bound: the rules that yield, each ending where it does for the window,
  // a single one restarted near the window; none past the bound.
  GRef<ICalComponent> expandable(ICalComponent* master, const ICalTime* start, const std::vector<Walked>& walked,
                                 Date from, EdsSearchBudget& budget) const;
  // Copies of the event without rules that list the earliest `most` of the
  // occurrences found as extra dates, a few at a time (see listedAtOnce).
  std::vector<GRef<ICalComponent>> listing(ICalComponent* master, const std::vector<Found>& known,
                                           std::size_t most) const;
  // Notes that one call of the service may gather `count` occurrences.
  void gathers(std::size_t count) const;

  // Calls `each(start, end, allDay)` for every occurrence of one component
  // (its own time when it has no rules) that overlaps the window, while
  // `each` returns true; false when the service's expansion failed.
  bool forEachOccurrence(ICalComponent* component, const std::function<bool(Date, Date, bool)>& each) const;
  std::optional<Date> recurrenceInstant(ICalComponent* detached) const;

  Date windowStart_;
  Date windowEnd_;
  EdsZonedTimes times_;
  Work* work_;
};

}  // namespace wf
