#include "platform/linux/eds_series_expander.h"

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

std::optional<Date> EdsSeriesExpander::recurrenceInstant(ICalComponent* detached) const {
  auto property = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(detached, I_CAL_RECURRENCEID_PROPERTY));
  if (!property) return std::nullopt;
  auto time = GRef<ICalTime>::adopt(i_cal_property_get_recurrenceid(property.get()));
  if (!time || i_cal_time_is_null_time(time.get())) return std::nullopt;
  ICalTimezone* zone = nullptr;
  if (auto tzid = GRef<ICalParameter>::adopt(i_cal_property_get_first_parameter(property.get(), I_CAL_TZID_PARAMETER))) {
    zone = lookUpZone(i_cal_parameter_get_tzid(tzid.get()), const_cast<ZoneLookup*>(&lookup_), nullptr, nullptr);
  }
  return instant(time.get(), zone);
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
    const auto fields = icalEventFields(series.master.get());
    auto addUnlessReplaced = [&, each = add(fields)](Date start, Date end, bool allDay) {
      if (!replaced.contains(start)) each(start, end, allDay);
    };
    forEachOccurrence(series.master.get(), addUnlessReplaced);
  }
  return occurrences;
}

}  // namespace wf
