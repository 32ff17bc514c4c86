#include "app/meetings/meeting.h"

#include <memory>
#include <unordered_map>
#include <utility>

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

namespace {

// What a meeting takes from its event's details, the same for each
// occurrence.
Meeting fromDetails(const CalendarEvent& event) {
  const CalendarEventDetails& details = *event.details;
  Meeting meeting;
  if (details.externalIdentifier) {
    meeting.uid = *details.externalIdentifier;
  } else if (details.eventIdentifier) {
    meeting.uid = *details.eventIdentifier;
  }
  meeting.title = std::string(trimWhiteSpaceAndNewlines(details.title.value_or("")));
  if (meeting.title.empty()) meeting.title = "(no title)";
  meeting.location = details.location.value_or("");
  if (details.notes) {
    // The notes stay where the details keep them.
    meeting.description =
        SharedValue<std::string>(std::shared_ptr<const std::string>(event.details.owner(), &*details.notes));
  }
  meeting.meetingURL = meetingLink(meeting.location, *meeting.description, details.url.value_or(""));
  if (details.organizer) meeting.organizer = participantName(*details.organizer);
  std::vector<std::string> attendees;
  for (const auto& attendee : details.attendees) {
    auto name = participantName(attendee);
    if (!name.empty()) attendees.push_back(std::move(name));
  }
  meeting.attendees = std::move(attendees);
  return meeting;
}

// `meeting`, made from the details of `event`, as the meeting of that
// occurrence.
Meeting atOccurrence(Meeting meeting, const CalendarEvent& event, const TimeZone& timeZone) {
  meeting.calendarID = event.calendarIdentifier;
  meeting.calendarName = event.calendarTitle;
  meeting.start = event.start;
  meeting.end = event.end;
  meeting.isAllDay = event.isAllDay;
  meeting.date = formatMeetingDate(meeting.start, "YYYY-MM-DD", timeZone);
  meeting.dedupKey = meeting.calendarID + "::" + meeting.uid + "::" + meeting.date;
  return meeting;
}

}  // namespace

Meeting meetingFromEvent(const CalendarEvent& event, const TimeZone& timeZone) {
  return atOccurrence(fromDetails(event), event, timeZone);
}

std::vector<Meeting> meetingsFromEvents(const std::vector<CalendarEvent>& events, const TimeZone& timeZone) {
  std::unordered_map<const CalendarEventDetails*, Meeting> made;
  std::vector<Meeting> meetings;
  meetings.reserve(events.size());
  for (const auto& event : events) {
    auto [found, isNew] = made.try_emplace(&*event.details);
    if (isNew) found->second = fromDetails(event);
    meetings.push_back(atOccurrence(found->second, event, timeZone));
  }
  return meetings;
}

}  // namespace wf
