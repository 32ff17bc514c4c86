#include "app/meetings/meeting.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_link.h"
#include "app/meetings/text_characters.h"
#include "platform/base/crypto.h"
#include "platform/base/text.h"

namespace wf {

std::string Meeting::dedupKeyText() const {
  std::string key = calendarID;
  key += "::";
  key += *uid;
  key += "::";
  key += date;
  return key;
}

std::string uidKeyDigest(std::string_view uid) { return isNfc(uid) ? sha256Hex(uid) : sha256Hex(nfc(uid)); }

namespace {

std::string dedupKeyWithDigest(std::string_view calendarID, std::string_view digest, std::string_view date) {
  std::string key(calendarID);
  key += "::";
  key += digest;
  key += "::";
  key += date;
  return key;
}

}  // namespace

std::string dedupKeyOf(std::string_view calendarID, std::string_view uid, std::string_view date) {
  return dedupKeyWithDigest(calendarID, uidKeyDigest(uid), date);
}

std::string participantName(const CalendarParticipant& participant) {
  if (participant.name && !participant.name->empty()) return *participant.name;
  const std::string address = participant.url.value_or("");
  if (startsWithCharacters(lowercased(address), "mailto:")) {
    return std::string(std::string_view(address).substr(graphemePrefix(address, 7).size()));
  }
  return address;
}

namespace {

// What the meetings of an event's occurrences share, worked out once.
struct Series {
  Meeting meeting;
  std::string uidDigest;
};

// A text of the details, shared where the details keep it.
SharedValue<std::string> detailText(const CalendarEvent& event, const std::optional<std::string>& text) {
  if (!text) return {};
  return SharedValue<std::string>(std::shared_ptr<const std::string>(event.details.owner(), &*text));
}

Series fromDetails(const CalendarEvent& event) {
  const CalendarEventDetails& details = *event.details;
  Series series;
  Meeting& meeting = series.meeting;
  if (details.externalIdentifier) {
    meeting.uid = detailText(event, details.externalIdentifier);
  } else if (details.eventIdentifier) {
    meeting.uid = detailText(event, details.eventIdentifier);
  }
  const std::string_view title = details.title ? trimWhiteSpaceAndNewlines(*details.title) : std::string_view();
  if (title.empty()) {
    meeting.title = std::string("(no title)");
  } else if (title.size() == details.title->size()) {
    meeting.title = detailText(event, details.title);
  } else {
    meeting.title = std::string(title);
  }
  meeting.location = detailText(event, details.location);
  meeting.description = detailText(event, details.notes);
  meeting.meetingURL = meetingLink(*meeting.location, *meeting.description, details.url.value_or(""));
  if (details.organizer) meeting.organizer = participantName(*details.organizer);
  std::vector<std::string> attendees;
  for (const auto& attendee : details.attendees) {
    auto name = participantName(attendee);
    if (!name.empty()) attendees.push_back(std::move(name));
  }
  meeting.attendees = std::move(attendees);
  series.uidDigest = uidKeyDigest(*meeting.uid);
  return series;
}

// The meeting of one occurrence of `series`.
Meeting atOccurrence(const Series& series, const CalendarEvent& event, const TimeZone& timeZone) {
  Meeting meeting = series.meeting;
  meeting.calendarID = event.calendarIdentifier;
  meeting.calendarName = event.calendarTitle;
  meeting.start = event.start;
  meeting.end = event.end;
  meeting.isAllDay = event.isAllDay;
  meeting.date = formatMeetingDate(meeting.start, "YYYY-MM-DD", timeZone);
  meeting.dedupKey = dedupKeyWithDigest(meeting.calendarID, series.uidDigest, meeting.date);
  return meeting;
}

}  // namespace

Meeting meetingFromEvent(const CalendarEvent& event, const TimeZone& timeZone) {
  return atOccurrence(fromDetails(event), event, timeZone);
}

std::vector<Meeting> meetingsFromEvents(const std::vector<CalendarEvent>& events, const TimeZone& timeZone) {
  std::unordered_map<const CalendarEventDetails*, Series> made;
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
