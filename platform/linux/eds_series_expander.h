#pragma once
// Turns the events of one calendar, as its service holds them, into the
// occurrences of a window: a recurring event's rules are expanded in the
// zone of its start (so it keeps its wall-clock time across daylight-saving
// changes), its excluded dates are skipped, and an occurrence that was
// moved or changed on its own replaces the one its recurrence identifier
// names. All-day events and floating times are read in the zone the
// calendars are shown in.
#include <libecal/libecal.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/calendar.h"
#include "platform/calendar.h"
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
  // A zone named by a TZID, or none when it is not known (yet): times in it
  // are then read as floating.
  using ZoneLookup = std::function<ICalTimezone*(const char* tzid)>;

  EdsSeriesExpander(Date windowStart, Date windowEnd, const TimeZone& shownIn, ZoneLookup lookup);

  // The occurrences of `series` that overlap [windowStart, windowEnd): the
  // event's fields with the occurrence's times; calendar fields are left
  // empty. Not sorted.
  std::vector<CalendarEvent> expand(const EdsSeries& series) const;

  // The instant a component time stands for: a date is midnight in the
  // shown zone, a floating time is read there too, a zoned time in `zone`
  // (else the zone the time carries).
  Date instant(const ICalTime* time, ICalTimezone* zone = nullptr) const;

 private:
  // Calls `each(start, end)` for every occurrence of one component (its own
  // time when it has no rules); false when the service's expansion failed.
  bool forEachOccurrence(ICalComponent* component, const std::function<void(Date, Date, bool)>& each) const;
  std::optional<Date> recurrenceInstant(ICalComponent* detached) const;
  // A component's time property with the zone its TZID names; none when
  // it has none.
  GRef<ICalTime> zonedTime(ICalComponent* component, ICalPropertyKind kind) const;

  // Expanding a series that began long ago walks every occurrence since
  // its start. When its one rule has no count (which would tie the
  // occurrences to the start), the series is restarted at its first
  // occurrence shortly before the window: that yields the same occurrences
  // from there on, at the cost of the window alone.
  struct Restart {
    // The series restarted, or none when it cannot be or need not be.
    GRef<ICalComponent> component;
    // The rule ends before the window (and no extra dates are listed).
    bool endedBefore = false;
  };
  Restart restartNearWindow(ICalComponent* master) const;

  Date windowStart_;
  Date windowEnd_;
  Calendar shown_;
  ICalTimezone* shownZone_;
  ZoneLookup lookup_;
};

}  // namespace wf
