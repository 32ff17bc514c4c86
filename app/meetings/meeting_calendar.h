#pragma once
// A calendar the user can include in or exclude from the meetings, and the
// state of the permission to read calendars.
#include <string>

namespace wf {

struct MeetingCalendar {
  std::string id;
  std::string title;
  // The title of the calendar's account, "" when it has none.
  std::string source;
  friend bool operator==(const MeetingCalendar&, const MeetingCalendar&) = default;
};

// unavailable: there is no permission to ask for, and no calendar service
// answered with a calendar (see CalendarsUnavailableText).
enum class CalendarAccess { notDetermined, denied, granted, unavailable };

// Calendars are listed by account, then by title, both in plain string
// order (code points after canonical normalisation, case-sensitive).
bool calendarSortsBefore(const MeetingCalendar& a, const MeetingCalendar& b);

}  // namespace wf
