#include "platform/linux/eds_series_expander.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/linux/eds_rule_walk.h"
#include "platform/linux/ical_event_fields.h"

namespace wf {

namespace {

// A clock going back lengthens an occurrence by this much at most.
constexpr double clockChange = 3600;
// Occurrences kept beyond the bound when the rules are replaced by what
// was found, for those the service then drops: excluded dates, changed
// occurrences and the ends of the window.
constexpr std::size_t listedSlack = 64;
// The occurrences found are handed to the service this many at a time: it
// compares each with every other of the same day, and the 2,000 of a
// series repeating every second cost it 2 million comparisons at once.
constexpr std::size_t listedAtOnce = 128;
constexpr double oneDay = 86400;

// The day of an instant, as the service groups occurrences (in UTC).
std::int64_t dayOf(Date at) { return static_cast<std::int64_t>(std::floor(at.unixSeconds() / oneDay)); }

struct OccurrenceSink {
  const EdsZonedTimes* times;
  const std::function<bool(Date, Date, bool)>* each;
  // Whoever took the occurrences wanted no more.
  bool stopped = false;
};

gboolean takeOccurrence(ICalComponent*, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
  auto& sink = *static_cast<OccurrenceSink*>(data);
  const auto occurrence = sink.times->occurrence(start, end);
  if ((*sink.each)(occurrence.start, occurrence.end, occurrence.allDay)) return TRUE;
  sink.stopped = true;
  return FALSE;
}

void logUnexpanded(ICalComponent* component, std::string_view why) {
  logLine(std::string("Could not expand the calendar event ") + (i_cal_component_get_uid(component) ?: "") + ": " +
          std::string(why));
}

// Calls `each` with every property of that kind the component has.
void forEachProperty(ICalComponent* component, ICalPropertyKind kind, const std::function<void(ICalProperty*)>& each) {
  for (auto property = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, kind)); property;
       property = GRef<ICalProperty>::adopt(i_cal_component_get_next_property(component, kind))) {
    each(property.get());
  }
}

std::vector<GRef<ICalProperty>> propertiesOf(ICalComponent* component, ICalPropertyKind kind) {
  std::vector<GRef<ICalProperty>> found;
  forEachProperty(component, kind,
                  [&](ICalProperty* property) { found.push_back(GRef<ICalProperty>::retain(property)); });
  return found;
}

// A new event holding what the service reads to expand `master` (its UID,
// start and the kinds given), not its texts and people.
GRef<ICalComponent> timesOf(ICalComponent* master, std::initializer_list<ICalPropertyKind> kinds) {
  auto copy = GRef<ICalComponent>::adopt(i_cal_component_new(I_CAL_VEVENT_COMPONENT));
  std::vector<ICalPropertyKind> copied{I_CAL_UID_PROPERTY, I_CAL_DTSTART_PROPERTY};
  copied.insert(copied.end(), kinds);
  for (auto kind : copied) {
    forEachProperty(master, kind, [&](ICalProperty* property) {
      i_cal_component_take_property(copy.get(), i_cal_property_clone(property));
    });
  }
  return copy;
}

// The start of an extra date (RDATE), in the zone its TZID names, and how
// long its occurrence lasts when it gives its own period.
struct ExtraDate {
  GRef<ICalTime> start;
  std::optional<EdsZonedTimes::Length> length;
};

std::optional<ExtraDate> extraDateOf(const EdsZonedTimes& times, ICalProperty* property, const ICalTime* seriesStart) {
  auto date = GRef<ICalDatetimeperiod>::adopt(i_cal_property_get_rdate(property));
  if (!date) return std::nullopt;
  ExtraDate extra;
  extra.start = GRef<ICalTime>::adopt(i_cal_datetimeperiod_get_time(date.get()));
  if (!extra.start || i_cal_time_is_null_time(extra.start.get())) {
    auto period = GRef<ICalPeriod>::adopt(i_cal_datetimeperiod_get_period(date.get()));
    if (!period) return std::nullopt;
    extra.start = GRef<ICalTime>::adopt(i_cal_period_get_start(period.get()));
    auto end = GRef<ICalTime>::adopt(i_cal_period_get_end(period.get()));
    auto duration = GRef<ICalDuration>::adopt(i_cal_period_get_duration(period.get()));
    double seconds = -1;
    if (end && !i_cal_time_is_null_time(end.get()) && extra.start) {
      seconds = times.instant(end.get()).timeIntervalSince(times.instant(extra.start.get()));
    } else if (duration && !i_cal_duration_is_null_duration(duration.get())) {
      seconds = i_cal_duration_as_int(duration.get());
    }
    if (seconds >= 0) {
      const auto whole = static_cast<std::int64_t>(seconds);
      extra.length = EdsZonedTimes::Length{.days = whole / 86400, .seconds = whole % 86400};
    }
  }
  if (!extra.start || i_cal_time_is_null_time(extra.start.get())) return std::nullopt;
  times.useZoneOf(property, extra.start.get());
  // Without a zone of its own, an extra date is in the series' start's.
  if (!i_cal_time_is_utc(extra.start.get()) && !i_cal_time_get_timezone(extra.start.get())) {
    i_cal_time_set_timezone(extra.start.get(), i_cal_time_get_timezone(const_cast<ICalTime*>(seriesStart)));
  }
  return extra;
}

// A new RDATE listing `time` as the series' start gives its times: with
// the start's TZID, in UTC, floating, or as a date.
ICalProperty* listedDate(const ICalTime* time, const char* tzid) {
  auto value = GRef<ICalTime>::adopt(i_cal_time_clone(const_cast<ICalTime*>(time)));
  const bool inUTC = i_cal_time_is_utc(value.get()) && !i_cal_time_is_date(value.get());
  if (!inUTC) i_cal_time_set_timezone(value.get(), nullptr);
  auto period = GRef<ICalDatetimeperiod>::adopt(i_cal_datetimeperiod_new());
  i_cal_datetimeperiod_set_time(period.get(), value.get());
  auto* property = i_cal_property_new_rdate(period.get());
  if (tzid && !inUTC && !i_cal_time_is_date(value.get())) {
    i_cal_property_take_parameter(property, i_cal_parameter_new_tzid(tzid));
  }
  return property;
}

// An EXDATE naming the time of a DTSTART property, in its zone.
ICalProperty* excludedStart(ICalProperty* start) {
  auto time = GRef<ICalTime>::adopt(i_cal_property_get_dtstart(start));
  auto* excluded = i_cal_property_new_exdate(time.get());
  auto tzid = GRef<ICalParameter>::adopt(i_cal_property_get_first_parameter(start, I_CAL_TZID_PARAMETER));
  if (tzid) i_cal_property_take_parameter(excluded, i_cal_parameter_clone(tzid.get()));
  return excluded;
}

std::string tzidOf(ICalComponent* component) {
  auto start = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, I_CAL_DTSTART_PROPERTY));
  if (!start) return {};
  auto tzid = GRef<ICalParameter>::adopt(i_cal_property_get_first_parameter(start.get(), I_CAL_TZID_PARAMETER));
  const char* text = tzid ? i_cal_parameter_get_tzid(tzid.get()) : nullptr;
  return text ? text : "";
}

}  // namespace

EdsSeriesExpander::EdsSeriesExpander(Date windowStart, Date windowEnd, const TimeZone& shownIn, ZoneLookup lookup,
                                     Work* work)
    : windowStart_(windowStart), windowEnd_(windowEnd), times_(shownIn, std::move(lookup)), work_(work) {}

bool EdsSeriesExpander::forEachOccurrence(ICalComponent* component,
                                          const std::function<bool(Date, Date, bool)>& each) const {
  auto from = EdsZonedTimes::utcTime(windowStart_);
  auto to = EdsZonedTimes::utcTime(windowEnd_);
  OccurrenceSink sink{&times_, &each};
  GError* raw = nullptr;
  const bool done = e_cal_recur_generate_instances_sync(component, from.get(), to.get(), takeOccurrence, &sink,
                                                        EdsZonedTimes::resolve, const_cast<EdsZonedTimes*>(&times_),
                                                        times_.shownZone(), nullptr, &raw);
  GErrorPtr error(raw);
  if (sink.stopped && !error) return true;
  if (!done || error) {
    logUnexpanded(component, error ? error->message : "unknown error");
    return false;
  }
  return true;
}

std::optional<Date> EdsSeriesExpander::recurrenceInstant(ICalComponent* detached) const {
  auto time = times_.zonedTime(detached, I_CAL_RECURRENCEID_PROPERTY);
  if (!time) return std::nullopt;
  return times_.instant(time.get());
}

EdsSeriesExpander::Plan EdsSeriesExpander::plan(ICalComponent* master, std::size_t replacedCount) const {
  Plan plan;
  const auto rules = propertiesOf(master, I_CAL_RRULE_PROPERTY);
  const auto exclusions = propertiesOf(master, I_CAL_EXRULE_PROPERTY);
  const auto extraDates = propertiesOf(master, I_CAL_RDATE_PROPERTY);
  auto start = times_.serviceStart(master);
  if (!start || (rules.empty() && exclusions.empty() && extraDates.empty())) {
    // A single event, as it always was.
    gathers(1);
    plan.components.push_back(GRef<ICalComponent>::retain(master));
    return plan;
  }

  const EdsZonedTimes::Length length = times_.occurrenceLength(master, start.get());
  auto overlaps = [&](const ICalTime* time, EdsZonedTimes::Length lasting) {
    auto end = times_.endOf(time, lasting);
    const auto occurrence = times_.occurrence(time, end.get());
    return occursWithin(occurrence.start, occurrence.end, windowStart_, windowEnd_);
  };
  // Starts from here on may overlap the window.
  const Date from = windowStart_.adding(-length.total() - clockChange);
  const Date to = windowEnd_;
  const std::size_t slack =
      listedSlack + std::min(static_cast<std::size_t>(i_cal_component_count_properties(master, I_CAL_EXDATE_PROPERTY)) +
                                 replacedCount,
                             maxOccurrencesOfOneSeries);
  // A walk stops once it found more than could be kept.
  const std::size_t enough = maxOccurrencesOfOneSeries + slack + 1;

  std::vector<Found> found;
  for (const auto& property : extraDates) {
    auto extra = extraDateOf(times_, property.get(), start.get());
    if (!extra || !overlaps(extra->start.get(), extra->length.value_or(length))) continue;
    const Date at = times_.instant(extra->start.get());
    found.push_back({.time = std::move(extra->start), .at = at, .extraDate = property.get()});
  }
  // Each rule walked for the starts that overlap the window, within one
  // budget: the EXRULEs first, so the RRULEs' walks count only what they
  // leave, and go no further than they went.
  EdsSearchBudget budget{.left = maxSearchOfOneSeries};
  auto recordWork = [&] {
    if (work_) {
      work_->searched += budget.taken;
      work_->steps += budget.steps;
    }
  };
  if (auto plain = plainPlan(master, start.get(), rules, exclusions, found.size(), from, budget)) {
    recordWork();
    return *plain;
  }

  std::vector<Date> excluded;
  Date covered = to;
  bool outOfSearch = false;
  std::vector<Walked> walked;
  for (const bool exclusion : {true, false}) {
    if (!exclusion) std::sort(excluded.begin(), excluded.end());
    for (const auto& property : exclusion ? exclusions : rules) {
      auto walk = std::make_shared<const EdsRuleWalk>(times_, property.get(), start.get());
      std::size_t overlapping = 0;
      const auto outcome = walk->walk(from, covered, budget, [&](const ICalTime* time, Date at) {
        if (!overlaps(time, length)) return true;
        if (exclusion) {
          ++overlapping;
          excluded.push_back(at);
          return true;
        }
        if (std::binary_search(excluded.begin(), excluded.end(), at)) return true;
        ++overlapping;
        found.push_back({.time = GRef<ICalTime>::adopt(i_cal_time_clone(const_cast<ICalTime*>(time))), .at = at});
        return overlapping < enough;
      });
      walked.push_back({.walk = std::move(walk),
                        .exclusion = exclusion,
                        .yields = overlapping > 0,
                        .end = std::min(to, outcome.countEndsAt.value_or(to))});
      covered = std::min(covered, outcome.coveredUntil);
      outOfSearch = outOfSearch || outcome.outOfBudget;
    }
  }
  const bool startOverlaps = overlaps(start.get(), length);
  if (startOverlaps) found.push_back({.time = start, .at = times_.instant(start.get()), .isStart = true});

  // The occurrences as the service would gather them: by start, each once
  // (the start before a rule's, a rule's before an extra date's, as the
  // service keeps the first it meets), without those an EXRULE names, and
  // only as far as every walk went.
  auto rank = [](const Found& f) { return f.isStart ? 0 : f.extraDate ? 2 : 1; };
  std::sort(found.begin(), found.end(),
            [&](const Found& a, const Found& b) { return a.at != b.at ? a.at < b.at : rank(a) < rank(b); });
  std::vector<Found> known;
  for (auto& occurrence : found) {
    if (occurrence.at >= covered) break;
    if (!known.empty() && known.back().at == occurrence.at) continue;
    if (std::binary_search(excluded.begin(), excluded.end(), occurrence.at)) continue;
    known.push_back(std::move(occurrence));
  }
  plan.pastBound = known.size() > maxOccurrencesOfOneSeries || (covered < to && !outOfSearch);
  plan.outOfSearch = outOfSearch;
  if (!known.empty() || plan.pastBound) {
    // The service expands the rules itself unless it would have to gather
    // more than a few occurrences of one day at once.
    std::size_t busiestDay = 0;
    for (std::size_t i = 0, run = 0; i < known.size(); ++i) {
      const bool sameDay = i > 0 && dayOf(known[i].at) == dayOf(known[i - 1].at);
      run = sameDay ? run + 1 : 1;
      busiestDay = std::max(busiestDay, run);
    }
    auto expanded = !plan.pastBound && !outOfSearch && busiestDay <= listedAtOnce
                        ? expandable(master, start.get(), walked, from, budget)
                        : GRef<ICalComponent>();
    if (expanded) {
      gathers(known.size());
      plan.components.push_back(std::move(expanded));
    } else {
      plan.components = listing(master, known, maxOccurrencesOfOneSeries + slack);
    }
  }
  recordWork();
  return plan;
}

std::optional<EdsSeriesExpander::Plan> EdsSeriesExpander::plainPlan(ICalComponent* master, const ICalTime* start,
                                                                    const std::vector<GRef<ICalProperty>>& rules,
                                                                    const std::vector<GRef<ICalProperty>>& exclusions,
                                                                    std::size_t extraDatesOverlapping, Date from,
                                                                    EdsSearchBudget& budget) const {
  // The start, the extra dates and each candidate time of the rules in
  // the span may all overlap the window.
  std::size_t most = 1 + extraDatesOverlapping;
  std::vector<Walked> walked;
  for (const bool exclusion : {false, true}) {
    for (const auto& property : exclusion ? exclusions : rules) {
      auto walk = std::make_shared<const EdsRuleWalk>(times_, property.get(), start);
      const auto mayFall = walk->searchesLittle() && walk->candidates(from, from.adding(oneDay)) <= listedAtOnce
                               ? walk->mayFallWithin(from, windowEnd_, budget)
                               : std::nullopt;
      if (!mayFall) return std::nullopt;
      if (!exclusion) most += walk->candidates(from, windowEnd_) + 1;
      // A counted rule keeps its count (and gets no end).
      const std::optional<Date> end = walk->isCounted() ? std::nullopt : std::optional<Date>(windowEnd_);
      const bool yields = !walk->neverFalls() && *mayFall;
      walked.push_back({.walk = std::move(walk), .exclusion = exclusion, .yields = yields, .end = end});
    }
  }
  if (most > maxOccurrencesOfOneSeries) return std::nullopt;
  auto expanded = expandable(master, start, walked, from, budget);
  if (!expanded) return std::nullopt;
  gathers(most);
  Plan plan;
  plan.components.push_back(std::move(expanded));
  return plan;
}

GRef<ICalComponent> EdsSeriesExpander::expandable(ICalComponent* master, const ICalTime* start,
                                                  const std::vector<Walked>& walked, Date from,
                                                  EdsSearchBudget& budget) const {
  // A single rule is restarted near the window, or left out when it ends
  // before.
  std::optional<EdsRuleWalk::Restart> restarted;
  const auto yielding = std::count_if(walked.begin(), walked.end(), [](const Walked& w) { return w.yields; });
  const auto first = std::find_if(walked.begin(), walked.end(), [](const Walked& w) { return w.yields; });
  const Walked* ended = nullptr;
  if (yielding == 1 && !first->exclusion) {
    restarted = first->walk->restart(from, windowEnd_, budget);
    if (restarted && restarted->ended) ended = &*first;
    if (restarted && (!restarted->start || restarted->outOfBudget)) restarted.reset();
  }
  const Date serviceStart = times_.instant(restarted ? restarted->start.get() : start);
  std::size_t search = 0;
  for (const Walked& rule : walked) {
    if (!rule.yields || &rule == ended) continue;
    search += rule.walk->setupCost() + rule.walk->searchCost(serviceStart, rule.end.value_or(windowEnd_));
  }
  if (search > maxSearchOfOneSeries) return {};

  auto copy =
      timesOf(master, {I_CAL_DTEND_PROPERTY, I_CAL_DURATION_PROPERTY, I_CAL_EXDATE_PROPERTY, I_CAL_RDATE_PROPERTY});
  auto startProperty =
      GRef<ICalProperty>::adopt(i_cal_component_get_first_property(copy.get(), I_CAL_DTSTART_PROPERTY));
  if (restarted && startProperty) {
    auto writtenStart = times_.zonedTime(master, I_CAL_DTSTART_PROPERTY);
    i_cal_property_set_dtstart(startProperty.get(), restarted->start.get());
    // An end moves with the start; a DURATION stays as it is.
    if (auto end = times_.zonedTime(master, I_CAL_DTEND_PROPERTY)) {
      auto lasting = GRef<ICalDuration>::adopt(i_cal_time_subtract(end.get(), writtenStart.get()));
      auto movedEnd = GRef<ICalTime>::adopt(i_cal_time_add(restarted->start.get(), lasting.get()));
      auto endProperty =
          GRef<ICalProperty>::adopt(i_cal_component_get_first_property(copy.get(), I_CAL_DTEND_PROPERTY));
      i_cal_property_set_dtend(endProperty.get(), movedEnd.get());
    }
  }
  // Rules that yield nothing in the window are left out, the others end
  // with it (or where their count does).
  for (const Walked& rule : walked) {
    if (!rule.yields || &rule == ended) continue;
    if (!rule.end) {
      i_cal_component_take_property(copy.get(), i_cal_property_clone(rule.walk->property()));
      continue;
    }
    auto bounded = rule.walk->bounded(*rule.end);
    i_cal_component_take_property(copy.get(), rule.exclusion ? i_cal_property_new_exrule(bounded.get())
                                                             : i_cal_property_new_rrule(bounded.get()));
  }
  if (work_) work_->serviceSearched += search;
  return copy;
}

std::vector<GRef<ICalComponent>> EdsSeriesExpander::listing(ICalComponent* master, const std::vector<Found>& known,
                                                            std::size_t most) const {
  // The occurrences found, the earliest of them, as extra dates of copies
  // without rules. Each copy has the start, which the service adds when it
  // overlaps the window: all but the one listing it exclude it again.
  const auto base = timesOf(master, {I_CAL_DTEND_PROPERTY, I_CAL_DURATION_PROPERTY, I_CAL_EXDATE_PROPERTY});
  auto ownStart = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(base.get(), I_CAL_DTSTART_PROPERTY));
  const std::string tzid = tzidOf(master);
  const std::size_t listed = std::min(known.size(), most);
  std::vector<GRef<ICalComponent>> copies;
  for (std::size_t first = 0; first < listed; first += listedAtOnce) {
    const std::size_t last = std::min(listed, first + listedAtOnce);
    auto copy = GRef<ICalComponent>::adopt(i_cal_component_clone(base.get()));
    bool listsStart = false;
    for (std::size_t i = first; i < last; ++i) {
      const Found& occurrence = known[i];
      listsStart = listsStart || occurrence.isStart;
      if (occurrence.isStart) continue;
      i_cal_component_take_property(
          copy.get(), occurrence.extraDate ? i_cal_property_clone(occurrence.extraDate)
                                           : listedDate(occurrence.time.get(), tzid.empty() ? nullptr : tzid.c_str()));
    }
    if (!listsStart && ownStart) i_cal_component_take_property(copy.get(), excludedStart(ownStart.get()));
    gathers(last - first);
    copies.push_back(std::move(copy));
  }
  return copies;
}

void EdsSeriesExpander::gathers(std::size_t count) const {
  if (work_) work_->serviceGathered = std::max(work_->serviceGathered, count);
}

std::vector<CalendarEvent> EdsSeriesExpander::expand(const EdsSeries& series) const {
  std::vector<CalendarEvent> occurrences;
  // The component whose occurrences went past the bound, if any did.
  ICalComponent* cutIn = nullptr;
  auto add = [&](ICalComponent* component) {
    return [&, component, details = SharedValue<CalendarEventDetails>(icalEventFields(component))](Date start, Date end,
                                                                                                   bool allDay) {
      if (!occursWithin(start, end, windowStart_, windowEnd_)) return true;
      if (occurrences.size() == maxOccurrencesOfOneSeries) {
        cutIn = component;
        return false;
      }
      CalendarEvent& occurrence = occurrences.emplace_back();
      occurrence.details = details;
      occurrence.start = start;
      occurrence.end = end;
      occurrence.isAllDay = allDay;
      return true;
    };
  };

  std::set<Date> replaced;
  for (const auto& [recurrenceID, component] : series.detached) {
    if (auto at = recurrenceInstant(component.get())) replaced.insert(*at);
    gathers(1);
    forEachOccurrence(component.get(), add(component.get()));
  }
  if (series.master) {
    const std::size_t before = occurrences.size();
    const Plan plan = this->plan(series.master.get(), replaced.size());
    auto addUnlessReplaced = [&, each = add(series.master.get())](Date start, Date end, bool allDay) {
      return replaced.contains(start) || each(start, end, allDay);
    };
    for (const auto& component : plan.components) forEachOccurrence(component.get(), addUnlessReplaced);
    if (plan.pastBound) {
      cutIn = series.master.get();
    } else if (plan.outOfSearch && !cutIn) {
      const std::size_t kept = occurrences.size() - before;
      const std::string bound = std::to_string(maxSearchOfOneSeries);
      logUnexpanded(series.master.get(),
                    "its rules need more than " + bound + " steps to search the window; " +
                        (kept == 0 ? std::string("none of its occurrences were found in them")
                                   : "only the " + std::to_string(kept) + " occurrences found in them are kept"));
    }
  }
  if (cutIn) {
    const std::string bound = std::to_string(maxOccurrencesOfOneSeries);
    logUnexpanded(cutIn, "more than " + bound + " occurrences in the window, only the first " + bound + " are kept");
  }
  return occurrences;
}

}  // namespace wf
