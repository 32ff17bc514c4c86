/*
 * Turns the start, end and recurrence times of calendar components into instants, and works out
 * how long an occurrence lasts. Named zones are resolved through the lookup given at construction;
 * dates and floating times are read in the zone the calendar is shown in. A length is measured
 * once by occurrenceLength, applied to a start by endOf, and the resulting pair is turned into a
 * start, an end and an all-day flag by occurrence.
 */
#include "platform/linux/eds_zoned_times.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace wf {

namespace {

ICalTimezone* utc() { return i_cal_timezone_get_utc_timezone(); }

struct FirstOccurrence {
  GRef<ICalTime> start;
  GRef<ICalTime> end;
};

// Returning FALSE stops the generation after one instance. The times are cloned because they are
// only lent for the duration of the call.
gboolean takeFirst(ICalComponent*, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
  auto& first = *static_cast<FirstOccurrence*>(data);
  first.start = GRef<ICalTime>::adopt(i_cal_time_clone(start));
  if (end && !i_cal_time_is_null_time(end)) first.end = GRef<ICalTime>::adopt(i_cal_time_clone(end));
  return FALSE;
}

}  // namespace

EdsZonedTimes::EdsZonedTimes(const TimeZone& shownIn, ZoneLookup lookup)
    : shown_(Calendar::gregorian(shownIn)),
      shownZone_(i_cal_timezone_get_builtin_timezone(shownIn.identifier().c_str())),
      lookup_(std::move(lookup)) {
  // A zone libical does not know by name becomes UTC, so shownZone_ is never null in the calls
  // below.
  if (!shownZone_) shownZone_ = utc();
}

GRef<ICalTime> EdsZonedTimes::utcTime(Date date) {
  return GRef<ICalTime>::adopt(
      i_cal_time_new_from_timet_with_zone(static_cast<time_t>(date.unixSeconds()), FALSE, utc()));
}

ICalTimezone* EdsZonedTimes::resolve(const gchar* tzid, gpointer times, GCancellable*, GError**) {
  return static_cast<const EdsZonedTimes*>(times)->lookUp(tzid);
}

ICalTimezone* EdsZonedTimes::lookUp(const char* tzid) const {
  if (!tzid || !*tzid) return nullptr;
  return lookup_(tzid);
}

// The order of the tests decides the reading: a date is midnight in the shown calendar, a UTC time
// ignores the zone passed in, then the passed zone wins over the time's own, and a time with
// neither is floating and read in the shown calendar. With Berlin shown, the date 1 July becomes
// 22:00 UTC on 30 June. Fields the calendar cannot turn into a date give a default Date.
Date EdsZonedTimes::instant(const ICalTime* time, ICalTimezone* zone) const {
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

// Kinds other than RECURRENCE-ID and DTEND are read as DTSTART. A missing property or a null time
// gives an empty reference, which callers have to check.
GRef<ICalTime> EdsZonedTimes::zonedTime(ICalComponent* component, ICalPropertyKind kind) const {
  auto property = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, kind));
  if (!property) return {};
  auto time =
      GRef<ICalTime>::adopt(kind == I_CAL_RECURRENCEID_PROPERTY ? i_cal_property_get_recurrenceid(property.get())
                            : kind == I_CAL_DTEND_PROPERTY      ? i_cal_property_get_dtend(property.get())
                                                                : i_cal_property_get_dtstart(property.get()));
  if (!time || i_cal_time_is_null_time(time.get())) return {};
  useZoneOf(property.get(), time.get());
  return time;
}

void EdsZonedTimes::useZoneOf(ICalProperty* property, ICalTime* time) const {
  auto tzid = GRef<ICalParameter>::adopt(i_cal_property_get_first_parameter(property, I_CAL_TZID_PARAMETER));
  if (!tzid) return;
  // When the name cannot be resolved yet, the time stays as it was parsed.
  if (auto* zone = lookUp(i_cal_parameter_get_tzid(tzid.get()))) i_cal_time_set_timezone(time, zone);
}

GRef<ICalTime> EdsZonedTimes::serviceStart(ICalComponent* component) const {
  auto start = zonedTime(component, I_CAL_DTSTART_PROPERTY);
  if (!start) return {};
  if (i_cal_time_is_utc(start.get())) {
    i_cal_time_set_timezone(start.get(), utc());
  } else if (i_cal_time_is_date(start.get()) || !i_cal_time_get_timezone(start.get())) {
    // Setting the zone labels the fields without shifting them: a floating 09:00 stays 09:00, now
    // in the shown zone.
    i_cal_time_set_timezone(start.get(), shownZone_);
  }
  return start;
}

// Gives a length in whole days plus remaining seconds, or a zero length when the service reports
// no instance, no end, or an end not after the start.
EdsZonedTimes::Length EdsZonedTimes::occurrenceLength(ICalComponent* component, const ICalTime* start) const {
  // The service is asked itself, on the start and what ends it alone: how
  // it reads DTEND, DURATION (which wins over DTEND), dates and zones is
  // its own. What it adds to the start's wall clock is the difference of
  // the two wall clocks.
  auto probe = GRef<ICalComponent>::adopt(i_cal_component_new(I_CAL_VEVENT_COMPONENT));
  for (auto kind : {I_CAL_DTSTART_PROPERTY, I_CAL_DTEND_PROPERTY, I_CAL_DURATION_PROPERTY}) {
    auto property = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(component, kind));
    // The probe takes ownership of what it is given, so it gets a clone and the component keeps
    // its property. Recurrence rules are not copied, which leaves a single instance to generate.
    if (property) i_cal_component_take_property(probe.get(), i_cal_property_clone(property.get()));
  }
  const Date at = instant(start);
  // Two days either way is wider than any zone's offset, so the start lies in the window whichever
  // zone it is read in.
  auto from = utcTime(at.adding(-2 * 86400.0));
  auto to = utcTime(at.adding(2 * 86400.0));
  FirstOccurrence first;
  e_cal_recur_generate_instances_sync(probe.get(), from.get(), to.get(), takeFirst, &first, resolve,
                                      const_cast<EdsZonedTimes*>(this), shownZone_, nullptr, nullptr);
  if (!first.start || !first.end) return {};
  // Both ends are counted as if in UTC, so a clock change between them does not alter the result.
  // From 09:00 to 11:00 the next day is 93600 seconds, which splits into 1 day and 7200 seconds.
  const std::int64_t difference = static_cast<std::int64_t>(i_cal_time_as_timet(first.end.get())) -
                                  static_cast<std::int64_t>(i_cal_time_as_timet(first.start.get()));
  if (difference <= 0) return {};
  return {.days = difference / 86400, .seconds = difference % 86400};
}

GRef<ICalTime> EdsZonedTimes::endOf(const ICalTime* start, Length length) const {
  auto end = GRef<ICalTime>::adopt(i_cal_time_clone(start));
  // libical ignores the time part when adjusting a date, so the seconds would be lost if the end
  // were still marked as one.
  if (length.seconds != 0) i_cal_time_set_is_date(end.get(), FALSE);
  // The days are capped so that they fit a gint. They move the calendar fields, so one day after
  // 09:00 is 09:00 again even across a clock change.
  i_cal_time_adjust(end.get(), static_cast<gint>(std::min<std::int64_t>(length.days, 1 << 30)), 0, 0,
                    static_cast<gint>(length.seconds));
  return end;
}

EdsZonedTimes::Occurrence EdsZonedTimes::occurrence(const ICalTime* start, const ICalTime* end) const {
  const bool allDay = i_cal_time_is_date(const_cast<ICalTime*>(start));
  const Date from = instant(start);
  std::optional<Date> to;
  if (end && !i_cal_time_is_null_time(const_cast<ICalTime*>(end))) to = instant(end);
  // The missing end is asked of the calendar because a day on which the clock changes does not
  // have 86400 seconds.
  if (allDay) {
    // Calendar stores report an all-day event as ending one second before
    // the midnight after its last day.
    if (!to || *to <= from) to = shown_.addingDays(from, 1);
    // An event from 1 May with an exclusive end of 3 May ends at 23:59:59 on 2 May. If no
    // following day could be computed, the end is the start.
    to = to ? to->adding(-1) : from;
  } else if (!to || *to < from) {
    // A timed event with no end, or one before its start, has no duration, so the end never
    // precedes the start.
    to = from;
  }
  return {.start = from, .end = *to, .allDay = allDay};
}

}  // namespace wf
