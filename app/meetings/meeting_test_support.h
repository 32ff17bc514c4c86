#pragma once
// Meetings and zones the meetings tests share.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/meetings/meeting.h"
#include "platform/base/calendar.h"
#include "platform/base/time_zone.h"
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
  m.dedupKey = m.calendarID + "::" + m.uid + "::" + m.date;
  return m;
}

}  // namespace wf::test
