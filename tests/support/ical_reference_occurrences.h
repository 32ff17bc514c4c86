#pragma once
// An expansion of calendar files written with plain libical, independent of
// the calendar service's own, for tests to hold the service's answers
// against: recurrence rules iterated from the start in its own zone (the
// file's VTIMEZONE, else libical's table), excluded dates dropped, moved
// occurrences put in place of the slot their recurrence identifier names,
// all-day events from midnight to one second before the midnight after
// their last day, floating times and dates read in the zone the calendar
// is shown in; an occurrence lasts from its start to DTEND, or for its
// DURATION.
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/date.h"

namespace wf::test {

struct ReferenceOccurrence {
  std::string uid;
  std::string title;
  Date start;
  Date end;
  bool isAllDay = false;
  friend auto operator<=>(const ReferenceOccurrence&, const ReferenceOccurrence&) = default;
  friend bool operator==(const ReferenceOccurrence&, const ReferenceOccurrence&) = default;
};

std::ostream& operator<<(std::ostream& out, const ReferenceOccurrence& occurrence);

// The occurrences of every event of the iCalendar text that overlap
// [start, end), sorted. `shownIn` is an IANA zone name.
std::vector<ReferenceOccurrence> referenceOccurrences(const std::string& ics, Date start, Date end,
                                                      const std::string& shownIn);

}  // namespace wf::test
