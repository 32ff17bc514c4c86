#include "platform/linux/eds_series_expander.h"

#include <algorithm>
#include <set>
#include <utility>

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
  const std::function<void(Date, Date, bool)>* each;
};

gboolean takeOccurrence(ICalComponent*, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
  const auto& sink = *static_cast<OccurrenceSink*>(data);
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
  (*sink.each)(from, *to, allDay);
  return TRUE;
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

bool EdsSeriesExpander::forEachOccurrence(ICalComponent* component,
                                          const std::function<void(Date, Date, bool)>& each) const {
  auto from = utcTime(windowStart_);
  auto to = utcTime(windowEnd_);
  OccurrenceSink sink{this, &shown_, &each};
  GError* raw = nullptr;
  const bool done = e_cal_recur_generate_instances_sync(component, from.get(), to.get(), takeOccurrence, &sink,
                                                        lookUpZone, const_cast<ZoneLookup*>(&lookup_),
                                                        shownZone_ ? shownZone_ : utc(), nullptr, &raw);
  GErrorPtr error(raw);
  if (!done || error) {
    logLine(std::string("Could not expand the calendar event ") + (i_cal_component_get_uid(component) ?: "") +
            ": " + (error ? error->message : "unknown error"));
    return false;
  }
  return true;
}

GRef<ICalTime> EdsSeriesExpander::zonedTime(ICalComponent* component, ICalPropertyKind kind) const {
  auto property = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, kind));
  if (!property) return {};
  auto time = GRef<ICalTime>::adopt(kind == I_CAL_RECURRENCEID_PROPERTY ? i_cal_property_get_recurrenceid(property.get())
                                    : kind == I_CAL_DTEND_PROPERTY     ? i_cal_property_get_dtend(property.get())
                                                                       : i_cal_property_get_dtstart(property.get()));
  if (!time || i_cal_time_is_null_time(time.get())) return {};
  if (auto tzid = GRef<ICalParameter>::adopt(i_cal_property_get_first_parameter(property.get(), I_CAL_TZID_PARAMETER))) {
    if (auto* zone = lookUpZone(i_cal_parameter_get_tzid(tzid.get()), const_cast<ZoneLookup*>(&lookup_), nullptr,
                                nullptr)) {
      i_cal_time_set_timezone(time.get(), zone);
    }
  }
  return time;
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
  auto end = zonedTime(master, I_CAL_DTEND_PROPERTY);
  const Date first = instant(start.get());
  const double length = end ? std::max(0.0, instant(end.get()).timeIntervalSince(first)) : 0;
  // Far enough back that an occurrence running into the window is kept.
  const Date restartBefore = windowStart_.adding(-length - 2 * 86400.0);
  if (first >= restartBefore.adding(-7 * 86400.0)) return {};

  // The restart point in the terms of the start: its zone, UTC, or floating
  // in the shown zone.
  const bool isDate = i_cal_time_is_date(start.get());
  ICalTimezone* zone = i_cal_time_is_utc(start.get()) ? utc() : i_cal_time_get_timezone(start.get());
  auto from = GRef<ICalTime>::adopt(i_cal_time_new_from_timet_with_zone(
      static_cast<time_t>(restartBefore.unixSeconds()), isDate, zone ? zone : (shownZone_ ? shownZone_ : utc())));
  if (!zone) i_cal_time_set_timezone(from.get(), nullptr);

  auto iterator = GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(rule.get(), start.get()));
  if (!iterator || !i_cal_recur_iterator_set_start(iterator.get(), from.get())) return {};
  auto next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()));
  if (!next || i_cal_time_is_null_time(next.get())) {
    return {.component = {}, .endedBefore = i_cal_component_count_properties(master, I_CAL_RDATE_PROPERTY) == 0};
  }

  auto restarted = GRef<ICalComponent>::adopt(i_cal_component_clone(master));
  auto startProperty = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(restarted.get(), I_CAL_DTSTART_PROPERTY));
  i_cal_property_set_dtstart(startProperty.get(), next.get());
  if (end) {
    auto length = GRef<ICalDuration>::adopt(i_cal_time_subtract(end.get(), start.get()));
    auto movedEnd = GRef<ICalTime>::adopt(i_cal_time_add(next.get(), length.get()));
    auto endProperty = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(restarted.get(), I_CAL_DTEND_PROPERTY));
    i_cal_property_set_dtend(endProperty.get(), movedEnd.get());
  }
  return {.component = std::move(restarted), .endedBefore = false};
}

std::vector<CalendarEvent> EdsSeriesExpander::expand(const EdsSeries& series) const {
  std::vector<CalendarEvent> occurrences;
  auto add = [&](const CalendarEvent& fields) {
    return [&, fields](Date start, Date end, bool allDay) {
      if (!occursWithin(start, end, windowStart_, windowEnd_)) return;
      CalendarEvent occurrence = fields;
      occurrence.start = start;
      occurrence.end = end;
      occurrence.isAllDay = allDay;
      occurrences.push_back(std::move(occurrence));
    };
  };

  std::set<Date> replaced;
  for (const auto& [recurrenceID, component] : series.detached) {
    if (auto at = recurrenceInstant(component.get())) replaced.insert(*at);
    forEachOccurrence(component.get(), add(icalEventFields(component.get())));
  }
  if (series.master) {
    const auto restart = restartNearWindow(series.master.get());
    if (restart.endedBefore) return occurrences;
    const auto fields = icalEventFields(series.master.get());
    auto addUnlessReplaced = [&, each = add(fields)](Date start, Date end, bool allDay) {
      if (!replaced.contains(start)) each(start, end, allDay);
    };
    forEachOccurrence(restart.component ? restart.component.get() : series.master.get(), addUnlessReplaced);
  }
  return occurrences;
}

}  // namespace wf
