#pragma once
// Meetings and zones the meetings tests share.
#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/meetings/meeting.h"
#include "app/meetings/meeting_note_ref.h"
#include "platform/base/calendar.h"
#include "platform/base/time_zone.h"
#include "platform/calendar.h"
#include "tests/support/zoned_dates.h"

namespace wf::test {

inline TimeZone london() { return zone("Europe/London"); }

// "Weekly sync" from 14:05 to 14:50 on 12 June 2025 in London, with two
// attendees.
inline Meeting weeklySync() {
  Meeting m;
  m.uid = "abc-123@example.com";
  m.calendarID = "cal-1";
  m.calendarName = "Work";
  m.title = "Weekly sync";
  m.start = at(london(), 2025, 6, 12, 14, 5);
  m.end = at(london(), 2025, 6, 12, 14, 50);
  m.location = "Room 4";
  m.meetingURL = "https://meet.google.com/abc-defg-hij";
  m.description = "Agenda first.\nThen questions.";
  m.organizer = "Ann";
  m.attendees = std::vector<std::string>{"Ann", "Bo"};
  m.date = "2025-06-12";
  m.dedupKey = dedupKeyOf(m.calendarID, *m.uid, m.date);
  return m;
}

// The occurrences a calendar gives for an invitation that repeats every
// minute, each a minute long, from `start`: `count` of them sharing one
// `details`, in the calendar "cal-1" named "Work".
inline std::vector<CalendarEvent> minutelySeries(const CalendarEventDetails& details, Date start, int count) {
  const SharedValue<CalendarEventDetails> shared(details);
  std::vector<CalendarEvent> events;
  events.reserve(static_cast<std::size_t>(count));
  for (int minute = 0; minute < count; ++minute) {
    CalendarEvent occurrence;
    occurrence.details = shared;
    occurrence.calendarIdentifier = "cal-1";
    occurrence.calendarTitle = "Work";
    occurrence.start = start.adding(60.0 * minute);
    occurrence.end = occurrence.start.adding(60);
    events.push_back(std::move(occurrence));
  }
  return events;
}

// Which fields of an invitation are long.
enum class LongField { none, uid, title, location, all };
inline constexpr std::array<LongField, 5> longFields = {LongField::none, LongField::uid, LongField::title,
                                                        LongField::location, LongField::all};

inline std::string_view longFieldName(LongField field) {
  switch (field) {
    case LongField::none: return "short";
    case LongField::uid: return "uid";
    case LongField::title: return "title";
    case LongField::location: return "location";
    case LongField::all: return "all";
  }
  return "";
}

inline std::optional<LongField> longFieldNamed(std::string_view name) {
  for (LongField field : longFields)
    if (longFieldName(field) == name) return field;
  return std::nullopt;
}

// An invitation that repeats every minute from midnight of 12 June 2025 in
// London, as many times as a series may (2,016 occurrences, into the next
// morning), whose UID, SUMMARY or LOCATION (or all three) is `longBytes`
// long: what a calendar service gives for a hostile invite.
struct MinutelyInvitation {
  static constexpr int occurrences = 2016;

  explicit MinutelyInvitation(LongField field, std::size_t longBytes = 200 * 1024) {
    const auto longText = [&](std::string_view unit) {
      std::string text;
      text.reserve(longBytes + unit.size());
      while (text.size() < longBytes) text += unit;
      text.resize(longBytes);
      return text;
    };
    const bool all = field == LongField::all;
    details.externalIdentifier =
        field == LongField::uid || all ? longText("7f3a9c2e-") : "040000008200E00074C5B7101A82E008";
    details.title = field == LongField::title || all ? longText("Quarterly planning review ") : "Standup";
    details.location = field == LongField::location || all ? longText("Building 4, Room 12 ") : "Room 4";
    details.notes = "Agenda first.\nThen questions.";
    details.organizer = CalendarParticipant{"Ann", "mailto:ann@example.com"};
    details.attendees = {{"Ann", "mailto:ann@example.com"}, {"Bo", "mailto:bo@example.com"}};
    events = minutelySeries(details, start, occurrences);
  }

  void makeMeetings() { meetings = meetingsFromEvents(events, london()); }

  // Noted keys as the store holds them when the series' first day has a
  // note.
  std::set<std::string> notedKeys() const { return {*details.externalIdentifier + "\n2025-06-12"}; }

  // A folder's notes: the series' note of its first day, found by its
  // identifier, and notes of other meetings the next morning at minutes the
  // series also starts at, which the check tells apart by name and heading.
  std::vector<MeetingNoteRef> notes() const {
    std::vector<MeetingNoteRef> refs = {{*details.externalIdentifier, "2025-06-12", "00:00", "Standup",
                                         "/notes/2025-06-12 - Standup.md"}};
    for (const std::string minute : {"09:00", "09:15", "09:30"}) {
      refs.push_back({"review-" + minute, "2025-06-13", minute, "Design review",
                      "/notes/2025-06-13 - Design review " + minute.substr(0, 2) + minute.substr(3) + ".md"});
    }
    return refs;
  }

  CalendarEventDetails details;
  Date start = at(london(), 2025, 6, 12, 0, 0);
  std::vector<CalendarEvent> events;
  std::vector<Meeting> meetings;
};

}  // namespace wf::test
