#include "app/menu/meetings_section_provider.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>

#include "app/meetings/calendars_unavailable_text.h"
#include "app/meetings/meeting_note_ref.h"
#include "app/meetings/meeting_title_lines.h"
#include "app/meetings/next_meeting.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// Fixed English abbreviations, by the calendar's weekday number (1 = Sunday).
constexpr std::array<std::string_view, 7> weekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

Date MeetingsSectionProvider::displayDay(const Meeting& meeting) const {
  return std::max(calendar.startOfDay(meeting.start), calendar.startOfDay(now));
}

std::vector<const Meeting*> MeetingsSectionProvider::listedMeetings() const {
  struct Listed {
    Date day;
    const Meeting* meeting;
  };
  std::vector<Listed> listed;
  for (const Meeting& meeting : *meetings) {
    if (meeting.end > now) listed.push_back({displayDay(meeting), &meeting});
  }
  std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.meeting->isAllDay != b.meeting->isAllDay) return !a.meeting->isAllDay;
    if (a.meeting->start != b.meeting->start) return a.meeting->start < b.meeting->start;
    return canonicalLess(*a.meeting->title, *b.meeting->title);
  });
  std::vector<const Meeting*> result;
  result.reserve(listed.size());
  for (const Listed& entry : listed) result.push_back(entry.meeting);
  return result;
}

std::optional<std::string> MeetingsSectionProvider::emptyTodayText() const {
  if (access != CalendarAccess::granted) return std::nullopt;
  const Date today = calendar.startOfDay(now);
  for (const Meeting* meeting : listedMeetings()) {
    if (displayDay(*meeting) == today) return std::nullopt;
  }
  return "No more meetings today";
}

std::vector<SectionItem> MeetingsSectionProvider::items() const {
  switch (access) {
    case CalendarAccess::notDetermined:
    case CalendarAccess::denied:
      return {SectionItem{
          .id = calendarAccessItemID,
          .title = "Allow calendar access",
          .detail = "",
          .symbolName = "calendar",
          .action = access == CalendarAccess::denied ? SectionItem::Action::openURL(std::string(calendarSettingsURL))
                                                     : SectionItem::Action::requestCalendarAccess(),
      }};
    case CalendarAccess::unavailable:
      // Nothing to allow: choosing the row looks for calendars again.
      return {SectionItem{
          .id = calendarAccessItemID,
          .title = std::string(CalendarsUnavailableText::title),
          .detail = std::string(CalendarsUnavailableText::help),
          .symbolName = "calendar",
          .action = SectionItem::Action::requestCalendarAccess(),
      }};
    case CalendarAccess::granted:
      break;
  }

  const Date today = calendar.startOfDay(now);
  const auto next = nextUpcomingMeeting(*meetings, now);
  // Whether a meeting has a note, per uid text and day: the occurrences of
  // a series share their uid, however long it is.
  std::map<std::pair<const std::string*, std::string_view>, bool> noted;
  // What the menu's line shows of the title: a row of every occurrence of
  // a series holds no more of a long title than that.
  MeetingTitleLines titles;
  std::vector<SectionItem> rows;
  for (const Meeting* listed : listedMeetings()) {
    const Meeting& meeting = *listed;
    const Date day = displayDay(meeting);
    const auto start = calendar.components(meeting.start);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", start.hour, start.minute);

    std::string detail;
    if (day == today) {
      detail = meeting.isAllDay ? "All day" : time;
    } else {
      const int weekday = calendar.components(day).weekday;
      detail = std::string(weekdays.at(static_cast<std::size_t>(weekday - 1))) + " " +
               (meeting.isAllDay ? "all day" : time);
    }
    if (next && meeting.dedupKey == next->dedupKey && meeting == *next)
      detail += " \u00B7 " + meetingCountdownLabel(meeting, now);

    auto [hasNote, isNew] = noted.try_emplace({&*meeting.uid, meeting.date});
    if (isNew) hasNote->second = notedKeys.contains(notedKey(*meeting.uid, meeting.date));

    rows.push_back(SectionItem{
        .id = stableRowID(meeting.dedupKey),
        .title = titles.of(meeting),
        .detail = std::move(detail),
        .symbolName = hasNote->second ? std::optional<std::string>("doc.text") : std::nullopt,
        .action = SectionItem::Action::openMeeting(meeting.dedupKey),
    });
  }
  return rows;
}

}  // namespace wf
