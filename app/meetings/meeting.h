#pragma once
// One occurrence of a calendar event as the whole application sees it: the
// menu, Caret, the meeting notes and the assistant bridge all refer to a
// meeting by its `dedupKey`, which stays the same across refreshes as long
// as the calendar, the event's identifier and the start day stay the same.
#include <string>
#include <vector>

#include "platform/base/date.h"
#include "platform/base/shared_value.h"
#include "platform/base/time_zone.h"
#include "platform/calendar.h"

namespace wf {

struct Meeting {
  // The invitation's identifier, else the store's event identifier, else "".
  std::string uid;
  std::string calendarID;
  // The calendar's title.
  std::string calendarName;
  // Trimmed; "(no title)" when nothing is left.
  std::string title;
  Date start;
  Date end;
  bool isAllDay = false;
  std::string location;
  // The online-meeting link, "" when there is none.
  std::string meetingURL;
  // The event's notes. They and the attendees are shared by the meetings
  // of one event's occurrences.
  SharedValue<std::string> description;
  std::string organizer;
  SharedValue<std::vector<std::string>> attendees;
  // The start day in the time zone of the moment the event was read,
  // "YYYY-MM-DD".
  std::string date;
  // calendarID + "::" + uid + "::" + date, nothing escaped.
  std::string dedupKey;

  const std::string& id() const { return dedupKey; }

  friend bool operator==(const Meeting&, const Meeting&) = default;
};

// A participant's name when it has one, else its address with a leading
// "mailto:" (in any case) removed; "" when it has neither.
std::string participantName(const CalendarParticipant& participant);

// The meeting of one event occurrence; `timeZone` decides its date key.
Meeting meetingFromEvent(const CalendarEvent& event, const TimeZone& timeZone);

// The meetings of event occurrences, in their order. What a meeting takes
// from its event's details is worked out once for the occurrences that
// share them: a series can have thousands, with long notes to search for
// a link.
std::vector<Meeting> meetingsFromEvents(const std::vector<CalendarEvent>& events, const TimeZone& timeZone);

}  // namespace wf
