#include "app/meetings/meeting.h"

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_link.h"
#include "app/meetings/text_characters.h"
#include "platform/base/text.h"

namespace wf {

std::string participantName(const CalendarParticipant& participant) {
  if (participant.name && !participant.name->empty()) return *participant.name;
  const std::string address = participant.url.value_or("");
  if (startsWithCharacters(lowercased(address), "mailto:")) {
    return std::string(std::string_view(address).substr(graphemePrefix(address, 7).size()));
  }
  return address;
}

Meeting meetingFromEvent(const CalendarEvent& event, const TimeZone& timeZone) {
  const CalendarEventDetails& details = *event.details;
  Meeting meeting;
  if (details.externalIdentifier) {
    meeting.uid = *details.externalIdentifier;
  } else if (details.eventIdentifier) {
    meeting.uid = *details.eventIdentifier;
  }
  meeting.calendarID = event.calendarIdentifier;
  meeting.calendarName = event.calendarTitle;
  meeting.title = std::string(trimWhiteSpaceAndNewlines(details.title.value_or("")));
  if (meeting.title.empty()) meeting.title = "(no title)";
  meeting.start = event.start;
  meeting.end = event.end;
  meeting.isAllDay = event.isAllDay;
  meeting.location = details.location.value_or("");
  meeting.description = details.notes.value_or("");
  meeting.meetingURL = meetingLink(meeting.location, meeting.description, details.url.value_or(""));
  if (details.organizer) meeting.organizer = participantName(*details.organizer);
  for (const auto& attendee : details.attendees) {
    auto name = participantName(attendee);
    if (!name.empty()) meeting.attendees.push_back(std::move(name));
  }
  meeting.date = formatMeetingDate(meeting.start, "YYYY-MM-DD", timeZone);
  meeting.dedupKey = meeting.calendarID + "::" + meeting.uid + "::" + meeting.date;
  return meeting;
}

}  // namespace wf
