#include "app/meetings/calendar_meeting_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/meetings/meeting_test_support.h"
#include "platform/fake/fake_calendar_store.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

using test::at;
using test::zone;

struct CalendarFixture {
  ManualScheduler scheduler;
  FakeCalendarStore calendars;
  TimeZone currentZone = zone("Europe/Berlin");
  std::unique_ptr<CalendarMeetingStore> store = std::make_unique<CalendarMeetingStore>(
      CalendarMeetingStore::Services{calendars, scheduler, [this] { return currentZone; }});
};

CalendarEvent event(std::string calendar, std::string uid, Date start, double minutes = 30) {
  CalendarEvent e;
  e.details.edit().externalIdentifier = std::move(uid);
  e.calendarIdentifier = std::move(calendar);
  e.details.edit().title = "Standup";
  e.start = start;
  e.end = start.adding(minutes * 60);
  return e;
}

TEST(CalendarMeetingStore, MapsThePermission) {
  CalendarFixture f;
  const std::pair<CalendarAuthorization, CalendarAccess> cases[] = {
      {CalendarAuthorization::notDetermined, CalendarAccess::notDetermined},
      {CalendarAuthorization::restricted, CalendarAccess::denied},
      {CalendarAuthorization::denied, CalendarAccess::denied},
      {CalendarAuthorization::fullAccess, CalendarAccess::granted},
      {CalendarAuthorization::writeOnly, CalendarAccess::denied},
      {CalendarAuthorization::unavailable, CalendarAccess::unavailable},
  };
  for (auto [status, access] : cases) {
    SCOPED_TRACE(static_cast<int>(status));
    f.calendars.setAuthorization(status);
    EXPECT_EQ(f.store->access(), access);
  }
}

TEST(CalendarMeetingStore, DeliversTheAccessReadAfterTheAnswerOnTheMainQueue) {
  CalendarFixture f;
  f.calendars.setRequestAnswer(CalendarAuthorization::fullAccess);
  std::vector<CalendarAccess> answers;
  f.store->requestAccess([&](CalendarAccess access) {
    EXPECT_TRUE(f.scheduler.isMainThread());
    answers.push_back(access);
  });
  std::thread system([&] { f.calendars.answerAccessRequests(); });
  system.join();
  EXPECT_TRUE(answers.empty());
  f.scheduler.runUntilIdle();
  EXPECT_EQ(answers, std::vector{CalendarAccess::granted});

  // The status read afterwards counts, not the answer: write-only access is
  // denied even though the request "succeeded".
  f.calendars.setRequestAnswer(CalendarAuthorization::writeOnly);
  f.store->requestAccess([&](CalendarAccess access) { answers.push_back(access); });
  f.calendars.answerAccessRequests();
  f.scheduler.runUntilIdle();
  EXPECT_EQ(answers.back(), CalendarAccess::denied);
}

TEST(CalendarMeetingStore, AnAnswerAfterTheStoreHasGoneIsDenied) {
  CalendarFixture f;
  f.calendars.setRequestAnswer(CalendarAuthorization::fullAccess);
  std::optional<CalendarAccess> answer;
  f.store->requestAccess([&](CalendarAccess access) { answer = access; });
  f.store.reset();
  f.calendars.answerAccessRequests();
  f.scheduler.runUntilIdle();
  EXPECT_EQ(answer, CalendarAccess::denied);
}

TEST(CalendarMeetingStore, ListsCalendarsOfSeveralAccountsByAccountThenTitle) {
  CalendarFixture f;
  f.calendars.addCalendar({"b1", "Team", "B"});
  f.calendars.addCalendar({"a1", "apple", "A"});
  f.calendars.addCalendar({"a2", "Zebra", "A"});
  f.calendars.addCalendar({"local", "Birthdays", std::nullopt});
  EXPECT_EQ(f.store->calendars(), (std::vector<MeetingCalendar>{{"local", "Birthdays", ""},
                                                                {"a2", "Zebra", "A"},
                                                                {"a1", "apple", "A"},
                                                                {"b1", "Team", "B"}}));
}

TEST(CalendarMeetingStore, SkipsCalendarsThatAreGoneAndAsksNothingWhenNoneIsLeft) {
  CalendarFixture f;
  f.calendars.addCalendar({"a", "A", std::nullopt});
  const Date day = at(f.currentZone, 2025, 6, 12);
  f.calendars.addEvent(event("a", "u1", day.adding(9 * 3600)));

  EXPECT_TRUE(f.store->events(day, day.adding(86400), {"gone", "also-gone"}).empty());
  EXPECT_TRUE(f.calendars.eventQueries().empty());

  auto meetings = f.store->events(day, day.adding(86400), {"gone", "a"});
  ASSERT_EQ(meetings.size(), 1u);
  ASSERT_EQ(f.calendars.eventQueries().size(), 1u);
  EXPECT_EQ(f.calendars.eventQueries()[0].calendarIdentifiers, std::vector<std::string>{"a"});
  EXPECT_EQ(meetings[0].calendarName, "A");
}

TEST(CalendarMeetingStore, OccurrencesOfARecurringEventHaveOneKeyPerDay) {
  CalendarFixture f;
  f.calendars.addCalendar({"a", "A", "iCloud"});
  // Daily at 09:00 Berlin time, over the night summer time ends.
  f.calendars.addDailyOccurrences(event("a", "daily", at(f.currentZone, 2025, 10, 25, 9, 0)), 3, f.currentZone);
  const Date from = at(f.currentZone, 2025, 10, 25);
  const Date to = at(f.currentZone, 2025, 10, 28);

  auto meetings = f.store->events(from, to, {"a"});
  ASSERT_EQ(meetings.size(), 3u);
  EXPECT_EQ(meetings[0].dedupKeyText(), "a::daily::2025-10-25");
  EXPECT_EQ(meetings[1].dedupKeyText(), "a::daily::2025-10-26");
  EXPECT_EQ(meetings[2].dedupKeyText(), "a::daily::2025-10-27");
  EXPECT_EQ(meetings[1].uid, meetings[0].uid);

  // One occurrence moved within its day keeps its key.
  auto stored = f.calendars.storedEvents();
  stored[1].start = stored[1].start.adding(5 * 3600);
  stored[1].end = stored[1].end.adding(5 * 3600);
  f.calendars.setStoredEvents(stored);
  EXPECT_EQ(f.store->events(from, to, {"a"})[1].dedupKeyText(), "a::daily::2025-10-26");
}

TEST(CalendarMeetingStore, AllDayEventsAndTheZoneOfTheMomentOfReading) {
  CalendarFixture f;
  f.calendars.addCalendar({"a", "A", std::nullopt});
  f.calendars.addEvent(FakeCalendarStore::allDay(event("a", "holiday", Date{}), 2025, 6, 12, 1, f.currentZone));
  f.calendars.addEvent(event("a", "late", at(f.currentZone, 2025, 6, 12, 23, 30)));
  const Date from = at(f.currentZone, 2025, 6, 12);

  auto meetings = f.store->events(from, from.adding(86400), {"a"});
  ASSERT_EQ(meetings.size(), 2u);
  EXPECT_TRUE(meetings[0].isAllDay);
  EXPECT_EQ(meetings[0].date, "2025-06-12");
  EXPECT_EQ(meetings[1].date, "2025-06-12");

  // The system's zone changed: the same instant now falls on another day.
  f.currentZone = zone("America/New_York");
  EXPECT_EQ(f.store->events(from, from.adding(86400), {"a"})[1].dedupKeyText(), "a::late::2025-06-12");
  f.currentZone = zone("Asia/Tokyo");
  EXPECT_EQ(f.store->events(from, from.adding(86400), {"a"})[1].dedupKeyText(), "a::late::2025-06-13");
}

}  // namespace
}  // namespace wf
