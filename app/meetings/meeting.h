#pragma once
// One occurrence of a calendar event as the whole application sees it: the
// menu, Caret, the meeting notes and the assistant bridge all refer to a
// meeting by its `dedupKey`, which stays the same across refreshes as long
// as the calendar, the event's identifier and the start day stay the same.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date.h"
#include "platform/base/shared_value.h"
#include "platform/base/time_zone.h"
#include "platform/calendar.h"

namespace wf {

// The texts an event gives all of its occurrences are held once for them
// all (SharedValue): an invitation's fields are as long as its sender makes
// them, and a series has up to thousands of occurrences in a listing.
struct Meeting {
  // The invitation's identifier, else the store's event identifier, else "".
  SharedValue<std::string> uid;
  std::string calendarID;
  // The calendar's title.
  std::string calendarName;
  // Trimmed; "(no title)" when nothing is left.
  SharedValue<std::string> title;
  Date start;
  Date end;
  bool isAllDay = false;
  SharedValue<std::string> location;
  // The online-meeting link, "" when there is none.
  SharedValue<std::string> meetingURL;
  // The event's notes.
  SharedValue<std::string> description;
  SharedValue<std::string> organizer;
  SharedValue<std::vector<std::string>> attendees;
  // The start day in the time zone of the moment the event was read,
  // "YYYY-MM-DD".
  std::string date;
  // The key the application knows the meeting by: dedupKeyOf its calendar,
  // uid and date. Of fixed size past the calendar's identifier, whatever the
  // uid's length.
  std::string dedupKey;

  const std::string& id() const { return dedupKey; }

  // calendarID + "::" + uid + "::" + date, nothing escaped: the key as a
  // note's template writes it.
  std::string dedupKeyText() const;

  friend bool operator==(const Meeting&, const Meeting&) = default;
};

// The meetings of one reading of the calendars, as the store publishes them
// and everyone who shows or checks them holds them: shared, never changed.
class MeetingList : public SharedValue<std::vector<Meeting>> {
 public:
  using SharedValue::SharedValue;
  MeetingList() = default;
  MeetingList(std::initializer_list<Meeting> meetings) : SharedValue(std::vector<Meeting>(meetings)) {}
};

// The uid as a meeting's key holds it: the SHA-256 of its NFC form, 64
// lower-case hexadecimal digits. Texts that differ only in the composition
// of their characters give the same digest.
std::string uidKeyDigest(std::string_view uid);

// calendarID + "::" + uidKeyDigest(uid) + "::" + date.
std::string dedupKeyOf(std::string_view calendarID, std::string_view uid, std::string_view date);

// A participant's name when it has one, else its address with a leading
// "mailto:" (in any case) removed; "" when it has neither.
std::string participantName(const CalendarParticipant& participant);

// The meeting of one event occurrence; `timeZone` decides its date key.
Meeting meetingFromEvent(const CalendarEvent& event, const TimeZone& timeZone);

// The meetings of event occurrences, in their order. What a meeting takes
// from its event's details is worked out once for the occurrences that
// share them and held once for them all: a series can have thousands, with
// long texts and long notes to search for a link.
std::vector<Meeting> meetingsFromEvents(const std::vector<CalendarEvent>& events, const TimeZone& timeZone);

}  // namespace wf
