#pragma once
// Component times read as the calendar service reads them when it expands
// an event: a time is in the zone its TZID names, a UTC time in UTC, and a
// floating time, a date or a time in a zone not known (yet) in the zone the
// calendars are shown in; an occurrence is reported as calendar stores
// report it.
#include <libecal/libecal.h>

#include <cstdint>
#include <functional>

#include "platform/base/calendar.h"
#include "platform/base/date.h"
#include "platform/base/time_zone.h"
#include "platform/linux/glib_ref.h"

namespace wf {

class EdsZonedTimes {
 public:
  // A zone named by a TZID, or none when it is not known (yet).
  using ZoneLookup = std::function<ICalTimezone*(const char* tzid)>;

  EdsZonedTimes(const TimeZone& shownIn, ZoneLookup lookup);

  // The instant a component time stands for: a date is midnight in the
  // shown zone, a floating time is read there too, a zoned time in `zone`
  // (else the zone the time carries).
  Date instant(const ICalTime* time, ICalTimezone* zone = nullptr) const;

  // A component's time property (DTSTART, DTEND or RECURRENCE-ID) with the
  // zone its TZID names; none when it has none.
  GRef<ICalTime> zonedTime(ICalComponent* component, ICalPropertyKind kind) const;
  // `time`, of `property`, in the zone the property's TZID names (when it
  // is known).
  void useZoneOf(ICalProperty* property, ICalTime* time) const;

  // The component's start as the service expands it: in its zone, UTC, or
  // else in the shown zone (dates too); none without a start.
  GRef<ICalTime> serviceStart(ICalComponent* component) const;

  // How long each occurrence lasts as the service measures it: the
  // elapsed time from the start to DTEND, or to the start moved by
  // DURATION, never less than nothing; a day for a date without either
  // (or one ending the day it starts), nothing for a time. The service
  // adds the whole days and the seconds left to each start's wall clock.
  struct Length {
    std::int64_t days = 0;
    std::int64_t seconds = 0;
    double total() const { return static_cast<double>(days) * 86400 + static_cast<double>(seconds); }
  };
  Length occurrenceLength(ICalComponent* component, const ICalTime* start) const;
  // The end of an occurrence starting at `start`, as the service puts it.
  GRef<ICalTime> endOf(const ICalTime* start, Length length) const;

  // An occurrence as calendar stores report it: an all-day event ends one
  // second before the midnight after its last day, and no occurrence ends
  // before it starts.
  struct Occurrence {
    Date start;
    Date end;
    bool allDay = false;
  };
  Occurrence occurrence(const ICalTime* start, const ICalTime* end) const;

  // libical's zone for the shown zone, UTC when libical does not know it.
  ICalTimezone* shownZone() const { return shownZone_; }
  ICalTimezone* lookUp(const char* tzid) const;

  // The service's callback for zones named by a TZID, with an
  // EdsZonedTimes as its data.
  static ICalTimezone* resolve(const gchar* tzid, gpointer times, GCancellable*, GError**);
  static GRef<ICalTime> utcTime(Date date);

 private:
  Calendar shown_;
  ICalTimezone* shownZone_;
  ZoneLookup lookup_;
};

}  // namespace wf
