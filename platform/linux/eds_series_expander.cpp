#include "platform/linux/eds_series_expander.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/linux/ical_event_fields.h"

namespace wf {

namespace {

ICalTimezone* utc() { return i_cal_timezone_get_utc_timezone(); }

GRef<ICalTime> utcTime(Date date) {
  return GRef<ICalTime>::adopt(
      i_cal_time_new_from_timet_with_zone(static_cast<time_t>(date.unixSeconds()), FALSE, utc()));
}

ICalTimezone* lookUpZone(const gchar* tzid, gpointer data, GCancellable*, GError**) {
  if (!tzid || !*tzid) return nullptr;
  return (*static_cast<const EdsSeriesExpander::ZoneLookup*>(data))(tzid);
}

struct OccurrenceSink {
  const EdsSeriesExpander* expander;
  const Calendar* shown;
  const std::function<bool(Date, Date, bool)>* each;
  // Whoever took the occurrences wanted no more.
  bool stopped = false;
};

gboolean takeOccurrence(ICalComponent*, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
  auto& sink = *static_cast<OccurrenceSink*>(data);
  const bool allDay = i_cal_time_is_date(start);
  const Date from = sink.expander->instant(start);
  std::optional<Date> to;
  if (end && !i_cal_time_is_null_time(end)) to = sink.expander->instant(end);
  if (allDay) {
    // Calendar stores report an all-day event as ending one second before
    // the midnight after its last day.
    if (!to || *to <= from) to = sink.shown->addingDays(from, 1);
    to = to ? to->adding(-1) : from;
  } else if (!to || *to < from) {
    to = from;
  }
  if ((*sink.each)(from, *to, allDay)) return TRUE;
  sink.stopped = true;
  return FALSE;
}

void logUnexpanded(ICalComponent* component, std::string_view why) {
  logLine(std::string("Could not expand the calendar event ") + (i_cal_component_get_uid(component) ?: "") + ": " +
          std::string(why));
}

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

// The start's clock for a rule repeating more often than daily: elapsed
// seconds, and the wall-clock time that stands for them in the start's
// zone (a floating start is expanded in the zone the calendars are shown
// in, and stays floating).
class SubDailyClock {
 public:
  SubDailyClock(ICalTimezone* zone, bool floating) : zone_(zone), floating_(floating) {}

  time_t seconds(ICalTime* time) const { return i_cal_time_as_timet_with_zone(time, zone_); }
  // The wall-clock time at `seconds`, as a calendar file would give it: a
  // time the clock shows twice is read as the later of the two.
  GRef<ICalTime> time(time_t seconds) const {
    auto time = GRef<ICalTime>::adopt(i_cal_time_new_from_timet_with_zone(seconds, FALSE, zone_));
    // The fields are the zone's, but the time is not always marked so.
    i_cal_time_set_timezone(time.get(), floating_ ? nullptr : zone_);
    i_cal_time_set_is_daylight(time.get(), FALSE);
    return time;
  }
  // How far the wall clock is ahead of elapsed time at `at`.
  std::int64_t offset(time_t at) const { return static_cast<std::int64_t>(i_cal_time_as_timet(time(at).get())) - at; }

 private:
  ICalTimezone* zone_;
  bool floating_;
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
time_t lastSubDailyOccurrence(const SubDailyClock& clock, time_t first, std::int64_t step, time_t limit) {
  auto gridPointFrom = [step](time_t at, time_t origin) {
    // The first point origin + k * step (k >= 1) at or after `at`.
    const std::int64_t k = at > origin ? (at - origin + step - 1) / step : 1;
    return static_cast<time_t>(origin + std::max<std::int64_t>(k, 1) * step);
  };
  time_t occurrence = first;
  constexpr time_t week = 7 * 86400;
  for (time_t from = first; from < limit;) {
    const time_t to = std::min<time_t>(from + week, limit);
    const std::int64_t before = clock.offset(from);
    const std::int64_t after = clock.offset(to);
    if (after < before) {
      // The clock goes back within (from, to]: find the instant it does.
      time_t low = from, high = to;
      while (high - low > 1) {
        const time_t middle = low + (high - low) / 2;
        (clock.offset(middle) == before ? low : high) = middle;
      }
      const std::int64_t repeated = before - after;
      // Step through the wall-clock times that occur twice.
      for (time_t point = gridPointFrom(high - repeated, occurrence); point < high + repeated && point <= limit;) {
        const time_t read = clock.seconds(clock.time(point).get());
        occurrence = read;
        // Always forward, whatever the zone's data says.
        point = std::max(read, point) + step;
      }
    }
    from = to;
  }
  if (occurrence < limit) occurrence += (limit - occurrence) / step * step;
  return occurrence;
}

// Calls `each` with every property of that kind the component has.
void forEachProperty(ICalComponent* component, ICalPropertyKind kind, const std::function<void(ICalProperty*)>& each) {
  for (auto property = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, kind)); property;
       property = GRef<ICalProperty>::adopt(i_cal_component_get_next_property(component, kind))) {
    each(property.get());
  }
}

// Whether a rule yields at most one occurrence a day: it repeats daily or
// less often, at the time of day it starts.
bool isAtMostDaily(ICalRecurrence* rule) {
  const auto frequency = i_cal_recurrence_get_freq(rule);
  return frequency >= I_CAL_DAILY_RECURRENCE && frequency != I_CAL_NO_RECURRENCE &&
         i_cal_recurrence_get_by_hour(rule, 0) == I_CAL_RECURRENCE_ARRAY_MAX &&
         i_cal_recurrence_get_by_minute(rule, 0) == I_CAL_RECURRENCE_ARRAY_MAX &&
         i_cal_recurrence_get_by_second(rule, 0) == I_CAL_RECURRENCE_ARRAY_MAX;
}

// Whether any BY... part narrows or widens the rule's occurrences.
bool hasLimitingParts(ICalRecurrence* rule) {
  using Part = gshort (*)(ICalRecurrence*, guint);
  const Part parts[] = {i_cal_recurrence_get_by_second,    i_cal_recurrence_get_by_minute,
                        i_cal_recurrence_get_by_hour,      i_cal_recurrence_get_by_day,
                        i_cal_recurrence_get_by_month_day, i_cal_recurrence_get_by_year_day,
                        i_cal_recurrence_get_by_week_no,   i_cal_recurrence_get_by_month,
                        i_cal_recurrence_get_by_set_pos};
  return std::any_of(std::begin(parts), std::end(parts),
                     [rule](Part part) { return part(rule, 0) != I_CAL_RECURRENCE_ARRAY_MAX; });
}

}  // namespace

EdsSeriesExpander::EdsSeriesExpander(Date windowStart, Date windowEnd, const TimeZone& shownIn, ZoneLookup lookup)
    : windowStart_(windowStart),
      windowEnd_(windowEnd),
      shown_(Calendar::gregorian(shownIn)),
      shownZone_(i_cal_timezone_get_builtin_timezone(shownIn.identifier().c_str())),
      lookup_(std::move(lookup)) {}

Date EdsSeriesExpander::instant(const ICalTime* time, ICalTimezone* zone) const {
  auto* mutableTime = const_cast<ICalTime*>(time);
  if (i_cal_time_is_date(mutableTime)) {
    return shown_
        .date(i_cal_time_get_year(mutableTime), i_cal_time_get_month(mutableTime), i_cal_time_get_day(mutableTime))
        .value_or(Date{});
  }
  if (i_cal_time_is_utc(mutableTime)) {
    return Date::fromUnix(static_cast<double>(i_cal_time_as_timet_with_zone(mutableTime, utc())));
  }
  if (!zone) zone = i_cal_time_get_timezone(mutableTime);
  if (zone) return Date::fromUnix(static_cast<double>(i_cal_time_as_timet_with_zone(mutableTime, zone)));
  return shown_
      .date(i_cal_time_get_year(mutableTime), i_cal_time_get_month(mutableTime), i_cal_time_get_day(mutableTime),
            i_cal_time_get_hour(mutableTime), i_cal_time_get_minute(mutableTime), i_cal_time_get_second(mutableTime))
      .value_or(Date{});
}

bool EdsSeriesExpander::forEachOccurrence(ICalComponent* component, Date until,
                                          const std::function<bool(Date, Date, bool)>& each) const {
  auto from = utcTime(windowStart_);
  auto to = utcTime(until);
  OccurrenceSink sink{this, &shown_, &each};
  GError* raw = nullptr;
  const bool done = e_cal_recur_generate_instances_sync(component, from.get(), to.get(), takeOccurrence, &sink,
                                                        lookUpZone, const_cast<ZoneLookup*>(&lookup_),
                                                        shownZone_ ? shownZone_ : utc(), nullptr, &raw);
  GErrorPtr error(raw);
  if (sink.stopped && !error) return true;
  if (!done || error) {
    logUnexpanded(component, error ? error->message : "unknown error");
    return false;
  }
  return true;
}

std::optional<Date> EdsSeriesExpander::lastWithinBound(ICalComponent* component) const {
  // Without rules, the start and the extra dates are all there is.
  if (i_cal_component_count_properties(component, I_CAL_RRULE_PROPERTY) == 0 &&
      static_cast<std::size_t>(i_cal_component_count_properties(component, I_CAL_RDATE_PROPERTY)) <
          maxOccurrencesOfOneSeries) {
    return std::nullopt;
  }
  auto start = zonedTime(component, I_CAL_DTSTART_PROPERTY);
  if (!start) return std::nullopt;
  const double length = occurrenceLength(component, start.get());
  auto mayOverlap = [&](Date at) { return occursWithin(at, at.adding(length), windowStart_, windowEnd_); };
  // A rule yielding at most one occurrence a day cannot reach the bound in
  // a window of fewer days: it need not be walked.
  const bool fewerDays = (windowEnd_.timeIntervalSince(windowStart_) + length) / 86400 + 2 < maxOccurrencesOfOneSeries;

  std::vector<Date> starts;
  // Each rule is walked from the start as the service walks it, up to the
  // window's end or one occurrence past the bound.
  forEachProperty(component, I_CAL_RRULE_PROPERTY, [&](ICalProperty* property) {
    auto rule = GRef<ICalRecurrence>::adopt(i_cal_property_get_rrule(property));
    if (!rule || (fewerDays && isAtMostDaily(rule.get()))) return;
    auto walk = GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(rule.get(), start.get()));
    if (!walk) return;
    std::size_t found = 0;
    GRef<ICalTime> previous;
    for (auto next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(walk.get()));
         next && !i_cal_time_is_null_time(next.get()) && found <= maxOccurrencesOfOneSeries;
         previous = std::move(next), next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(walk.get()))) {
      // The service's walk ends where the rule stops moving.
      if (previous && i_cal_time_compare(next.get(), previous.get()) == 0) break;
      const Date at = instant(next.get());
      if (at >= windowEnd_) break;
      if (mayOverlap(at)) {
        starts.push_back(at);
        ++found;
      }
    }
  });
  forEachProperty(component, I_CAL_RDATE_PROPERTY, [&](ICalProperty* property) {
    auto date = GRef<ICalDatetimeperiod>::adopt(i_cal_property_get_rdate(property));
    if (!date) return;
    auto time = GRef<ICalTime>::adopt(i_cal_datetimeperiod_get_time(date.get()));
    if (!time || i_cal_time_is_null_time(time.get())) {
      auto period = GRef<ICalPeriod>::adopt(i_cal_datetimeperiod_get_period(date.get()));
      time = GRef<ICalTime>::adopt(period ? i_cal_period_get_start(period.get()) : nullptr);
    }
    if (!time || i_cal_time_is_null_time(time.get())) return;
    useZoneOf(property, time.get());
    if (const Date at = instant(time.get()); mayOverlap(at)) starts.push_back(at);
  });
  if (starts.size() <= maxOccurrencesOfOneSeries) return std::nullopt;
  const auto last = starts.begin() + static_cast<std::ptrdiff_t>(maxOccurrencesOfOneSeries - 1);
  std::nth_element(starts.begin(), last, starts.end());
  return *last;
}

GRef<ICalTime> EdsSeriesExpander::zonedTime(ICalComponent* component, ICalPropertyKind kind) const {
  auto property = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, kind));
  if (!property) return {};
  auto time = GRef<ICalTime>::adopt(kind == I_CAL_RECURRENCEID_PROPERTY ? i_cal_property_get_recurrenceid(property.get())
                                    : kind == I_CAL_DTEND_PROPERTY     ? i_cal_property_get_dtend(property.get())
                                                                       : i_cal_property_get_dtstart(property.get()));
  if (!time || i_cal_time_is_null_time(time.get())) return {};
  useZoneOf(property.get(), time.get());
  return time;
}

void EdsSeriesExpander::useZoneOf(ICalProperty* property, ICalTime* time) const {
  auto tzid = GRef<ICalParameter>::adopt(i_cal_property_get_first_parameter(property, I_CAL_TZID_PARAMETER));
  if (!tzid) return;
  if (auto* zone =
          lookUpZone(i_cal_parameter_get_tzid(tzid.get()), const_cast<ZoneLookup*>(&lookup_), nullptr, nullptr)) {
    i_cal_time_set_timezone(time, zone);
  }
}

double EdsSeriesExpander::occurrenceLength(ICalComponent* component, const ICalTime* start) const {
  auto end = zonedTime(component, I_CAL_DTEND_PROPERTY);
  return end ? std::max(0.0, instant(end.get()).timeIntervalSince(instant(start))) : 0;
}

std::optional<Date> EdsSeriesExpander::recurrenceInstant(ICalComponent* detached) const {
  auto time = zonedTime(detached, I_CAL_RECURRENCEID_PROPERTY);
  if (!time) return std::nullopt;
  return instant(time.get());
}

EdsSeriesExpander::Restart EdsSeriesExpander::restartNearWindow(ICalComponent* master) const {
  if (i_cal_component_count_properties(master, I_CAL_RRULE_PROPERTY) != 1 ||
      i_cal_component_count_properties(master, I_CAL_EXRULE_PROPERTY) != 0) {
    return {};
  }
  auto ruleProperty = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(master, I_CAL_RRULE_PROPERTY));
  auto rule = GRef<ICalRecurrence>::adopt(i_cal_property_get_rrule(ruleProperty.get()));
  auto start = zonedTime(master, I_CAL_DTSTART_PROPERTY);
  if (!rule || !start || i_cal_recurrence_get_count(rule.get()) > 0) return {};
  const Date first = instant(start.get());
  const double length = occurrenceLength(master, start.get());
  // Far enough back that an occurrence running into the window is kept.
  const Date restartBefore = windowStart_.adding(-length - 2 * 86400.0);
  if (first >= restartBefore.adding(-7 * 86400.0)) return {};

  // The restart point is found in the terms of the start: its zone, UTC, or
  // floating in the shown zone.
  const bool isDate = i_cal_time_is_date(start.get());
  ICalTimezone* zone = i_cal_time_is_utc(start.get()) ? utc() : i_cal_time_get_timezone(start.get());
  ICalTimezone* readIn = zone ? zone : (shownZone_ ? shownZone_ : utc());
  GRef<ICalTime> next;
  if (const auto step = subDailyIntervalSeconds(rule.get())) {
    // The library's own restart of such a rule lands off its rhythm (every
    // 7 hours from midnight, restarted at 23:00, goes on 04:00, 11:00...),
    // so the restart is found by stepping as the expansion itself does.
    // Limiting parts (BYHOUR, BYDAY...) would make that point no occurrence
    // at all: such a series is walked from its start.
    if (isDate || hasLimitingParts(rule.get())) return {};
    const SubDailyClock clock(readIn, !zone);
    next = clock.time(lastSubDailyOccurrence(clock, clock.seconds(start.get()), *step,
                                             static_cast<time_t>(restartBefore.unixSeconds())));
    auto until = GRef<ICalTime>::adopt(i_cal_recurrence_get_until(rule.get()));
    if (until && !i_cal_time_is_null_time(until.get()) && instant(until.get()) < instant(next.get())) next.reset();
  } else {
    auto from = GRef<ICalTime>::adopt(
        i_cal_time_new_from_timet_with_zone(static_cast<time_t>(restartBefore.unixSeconds()), isDate, readIn));
    if (!zone) i_cal_time_set_timezone(from.get(), nullptr);
    auto iterator = GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(rule.get(), start.get()));
    if (!iterator || !i_cal_recur_iterator_set_start(iterator.get(), from.get())) return {};
    next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()));
  }
  if (!next || i_cal_time_is_null_time(next.get())) {
    return {.component = {}, .endedBefore = i_cal_component_count_properties(master, I_CAL_RDATE_PROPERTY) == 0};
  }

  auto restarted = GRef<ICalComponent>::adopt(i_cal_component_clone(master));
  auto startProperty = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(restarted.get(), I_CAL_DTSTART_PROPERTY));
  i_cal_property_set_dtstart(startProperty.get(), next.get());
  if (auto end = zonedTime(master, I_CAL_DTEND_PROPERTY)) {
    auto length = GRef<ICalDuration>::adopt(i_cal_time_subtract(end.get(), start.get()));
    auto movedEnd = GRef<ICalTime>::adopt(i_cal_time_add(next.get(), length.get()));
    auto endProperty = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(restarted.get(), I_CAL_DTEND_PROPERTY));
    i_cal_property_set_dtend(endProperty.get(), movedEnd.get());
  }
  return {.component = std::move(restarted), .endedBefore = false};
}

std::vector<CalendarEvent> EdsSeriesExpander::expand(const EdsSeries& series) const {
  std::vector<CalendarEvent> occurrences;
  // The component whose occurrences went past the bound, if any did.
  ICalComponent* cutIn = nullptr;
  auto add = [&](ICalComponent* component) {
    return [&, component, details = SharedValue<CalendarEventDetails>(icalEventFields(component))](
               Date start, Date end, bool allDay) {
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
    forEachOccurrence(component.get(), windowEnd_, add(component.get()));
  }
  if (series.master) {
    const auto restart = restartNearWindow(series.master.get());
    if (!restart.endedBefore) {
      ICalComponent* expanded = restart.component ? restart.component.get() : series.master.get();
      // The service is asked for no occurrence past the bound: it would
      // gather them all before handing over the first.
      Date until = windowEnd_;
      if (const auto last = lastWithinBound(expanded)) {
        cutIn = series.master.get();
        until = std::min(windowEnd_, std::max(last->adding(1), windowStart_.adding(1)));
      }
      auto addUnlessReplaced = [&, each = add(series.master.get())](Date start, Date end, bool allDay) {
        return replaced.contains(start) || each(start, end, allDay);
      };
      forEachOccurrence(expanded, until, addUnlessReplaced);
    }
  }
  if (cutIn) {
    const std::string bound = std::to_string(maxOccurrencesOfOneSeries);
    logUnexpanded(cutIn, "more than " + bound + " occurrences in the window, only the first " + bound + " are kept");
  }
  return occurrences;
}

}  // namespace wf
