#pragma once
// The rows of the coming meetings, or the row that asks for calendar access
// (or, with no calendar service, says how to get calendars).
// A meeting that began on an earlier day and still runs shows as today; the
// next meeting carries its countdown; a meeting that already has a note
// shows a document symbol.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/meetings/meeting.h"
#include "app/meetings/meeting_calendar.h"
#include "app/menu/section_provider.h"
#include "platform/base/calendar.h"
#include "platform/base/date.h"

namespace wf {

struct MeetingsSectionProvider final : SectionProvider {
  // The row that asks for calendar access.
  static constexpr Uuid calendarAccessItemID{
      Uuid::Bytes{0x6D, 0x2C, 0x1E, 0x1A, 0x00, 0x00, 0x40, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCA, 0x1E}};
  // The system settings page with the calendar permission (the same form of
  // address as the Accessibility page the key interceptor opens).
  static constexpr std::string_view calendarSettingsURL =
      "x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars";

  MeetingsSectionProvider(CalendarAccess access, MeetingList meetings, std::set<std::string> notedKeys, Date now,
                          Calendar calendar)
      : access(access),
        meetings(std::move(meetings)),
        notedKeys(std::move(notedKeys)),
        now(now),
        calendar(std::move(calendar)) {}

  CalendarAccess access;
  // The store's list, shared.
  MeetingList meetings;
  // Noted keys (uid, a line feed, date) of the meetings that have a note.
  std::set<std::string> notedKeys;
  Date now;
  // Where days begin and what weekday a day is.
  Calendar calendar;

  std::string id() const override { return "meetings"; }
  std::string title() const override { return "Meetings"; }
  std::vector<SectionItem> items() const override;

  // Running and coming meetings, all-day ones included, by display day,
  // timed before all-day, start, then title; otherwise in the store's order.
  // They are the meetings of `meetings`, not copies.
  std::vector<const Meeting*> listedMeetings() const;

  // "No more meetings today" when access is granted and no listed meeting
  // shows as today; none otherwise.
  std::optional<std::string> emptyTodayText() const;

 private:
  // The later of the meeting's start day and today.
  Date displayDay(const Meeting& meeting) const;
};

}  // namespace wf
