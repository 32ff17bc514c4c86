#pragma once
// Turns the events of one calendar, as its service holds them, into the
// occurrences of a window: a recurring event's rules are expanded in the
// zone of its start (so it keeps its wall-clock time across daylight-saving
// changes), its excluded dates are skipped, and an occurrence that was
// moved or changed on its own replaces the one its recurrence identifier
// names. All-day events and floating times are read in the zone the
// calendars are shown in.
#include <libecal/libecal.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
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

  // At most this many occurrences of one series are kept in a window: a
  // meeting every five minutes, day and night, for a week, far above any
  // real calendar. A series past it (one repeating every minute or second)
  // is cut there as a damaged one is, with a line saying so: the service
  // gathers every occurrence of the range it is asked for before it hands
  // over the first, slowing with the square of one day's count.
  static constexpr std::size_t maxOccurrencesOfOneSeries = 7 * 24 * 12;

  // The occurrences of `series` that overlap [windowStart, windowEnd), the
  // earliest maxOccurrencesOfOneSeries of them: the event's details, one
  // copy shared by its occurrences, with each occurrence's times; calendar
  // fields are left empty. Not sorted.
  std::vector<CalendarEvent> expand(const EdsSeries& series) const;

  // The instant a component time stands for: a date is midnight in the
  // shown zone, a floating time is read there too, a zoned time in `zone`
  // (else the zone the time carries).
  Date instant(const ICalTime* time, ICalTimezone* zone = nullptr) const;

 private:
  // Calls `each(start, end, allDay)` for every occurrence of one component
  // (its own time when it has no rules) that starts before `until`, while
  // `each` returns true; false when the service's expansion failed.
  bool forEachOccurrence(ICalComponent* component, Date until,
                         const std::function<bool(Date, Date, bool)>& each) const;
  // The start of the component's occurrence after which the service is
  // asked for no more: the maxOccurrencesOfOneSeries-th of those that may
  // overlap the window, as its rules and extra dates give them; none when
  // fewer do.
  std::optional<Date> lastWithinBound(ICalComponent* component) const;
  std::optional<Date> recurrenceInstant(ICalComponent* detached) const;
  // A component's time property with the zone its TZID names; none when
  // it has none.
  GRef<ICalTime> zonedTime(ICalComponent* component, ICalPropertyKind kind) const;
  // `time`, of `property`, in the zone the property's TZID names (when it
  // is known).
  void useZoneOf(ICalProperty* property, ICalTime* time) const;
  // How long each occurrence of a component starting at `start` lasts, by
  // its DTEND; 0 without one.
  double occurrenceLength(ICalComponent* component, const ICalTime* start) const;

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
