#include "platform/fake/fake_calendar_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/base/calendar.h"
#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

using test::at;

TimeZone berlin() { return test::zone("Europe/Berlin"); }

CalendarEvent event(std::string calendar, Date start, double minutes) {
  CalendarEvent e;
  e.details.edit().externalIdentifier = "uid";
  e.calendarIdentifier = std::move(calendar);
  e.start = start;
  e.end = start.adding(minutes * 60);
  return e;
}

TEST(FakeCalendarStore, DailyOccurrencesKeepTheirWallClockTimeAcrossADaylightSavingChange) {
  FakeCalendarStore store;
  store.addCalendar({"work", "Work", "Exchange"});
  // Summer time in Berlin ends on 26 October 2025.
  store.addDailyOccurrences(event("work", at(berlin(), 2025, 10, 25, 9, 30), 30), 3, berlin());

  auto found = store.events(at(berlin(), 2025, 10, 25), at(berlin(), 2025, 10, 28), {"work"});
  ASSERT_EQ(found.size(), 3u);
  const auto calendar = Calendar::gregorian(berlin());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto parts = calendar.components(found[i].start);
    EXPECT_EQ(parts.day, 25 + i);
    EXPECT_EQ(parts.hour, 9);
    EXPECT_EQ(parts.minute, 30);
    EXPECT_EQ(found[i].end.timeIntervalSince(found[i].start), 1800);
    EXPECT_EQ(found[i].details->externalIdentifier, "uid");
    EXPECT_EQ(found[i].calendarTitle, "Work");
  }
  // 25 hours between the first two starts: the night the clocks go back.
  EXPECT_EQ(found[1].start.timeIntervalSince(found[0].start), 25 * 3600);
}

TEST(FakeCalendarStore, AllDayEventsRunFromMidnightToTheLastSecondOfTheirLastDay) {
  auto e = FakeCalendarStore::allDay(event("work", Date{}, 0), 2025, 6, 12, 2, berlin());
  EXPECT_TRUE(e.isAllDay);
  EXPECT_EQ(e.start, at(berlin(), 2025, 6, 12));
  EXPECT_EQ(e.end, at(berlin(), 2025, 6, 14).adding(-1));
}

TEST(FakeCalendarStore, RangeQueriesReturnOverlappingEventsOfKnownCalendarsInTheirOrder) {
  FakeCalendarStore store;
  store.addCalendar({"a", "A", std::nullopt});
  store.addCalendar({"b", "B", "iCloud"});
  const Date day = at(TimeZone::utc(), 2025, 6, 12);
  store.addEvent(event("b", day.adding(10 * 3600), 60));          // inside
  store.addEvent(event("a", day.adding(-3600), 120));             // overlaps the start
  store.addEvent(event("a", day.adding(-7200), 60));              // ends at the start
  store.addEvent(event("a", day.adding(86400), 60));              // starts at the end
  store.addEvent(event("gone", day.adding(3600), 60));            // unknown calendar
  store.addEvent(event("a", day, 0));                             // no duration, at the start

  auto found = store.events(day, day.adding(86400), {"a", "b", "gone"});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].calendarIdentifier, "b");
  EXPECT_EQ(found[1].start, day.adding(-3600));
  EXPECT_EQ(found[2].start, day);

  store.removeCalendar("b");
  EXPECT_EQ(store.events(day, day.adding(86400), {"b"}).size(), 0u);
  EXPECT_FALSE(store.calendar("b").has_value());
  ASSERT_EQ(store.eventQueries().size(), 2u);
  EXPECT_EQ(store.eventQueries()[0], (FakeCalendarStore::EventQuery{day, day.adding(86400), {"a", "b", "gone"}}));
}

TEST(FakeCalendarStore, AccessRequestsAreAnsweredWhenTheUserAnswersOnTheirThread) {
  FakeCalendarStore store;
  EXPECT_EQ(store.authorizationStatus(), CalendarAuthorization::notDetermined);
  store.setRequestAnswer(CalendarAuthorization::writeOnly);
  std::optional<bool> granted;
  std::thread::id answeredOn;
  store.requestFullAccess([&](bool g) {
    granted = g;
    answeredOn = std::this_thread::get_id();
  });
  EXPECT_EQ(store.pendingAccessRequests(), 1u);
  EXPECT_FALSE(granted.has_value());

  std::thread user([&] { store.answerAccessRequests(); });
  const auto userThread = user.get_id();
  user.join();
  EXPECT_EQ(granted, false);
  EXPECT_EQ(answeredOn, userThread);
  EXPECT_EQ(store.authorizationStatus(), CalendarAuthorization::writeOnly);
  EXPECT_EQ(store.pendingAccessRequests(), 0u);
}

TEST(FakeCalendarStore, StoreChangedReachesSubscribersUntilTheyLetGo) {
  FakeCalendarStore store;
  int calls = 0;
  auto subscription = store.onStoreChanged([&] { ++calls; });
  store.notifyStoreChanged();
  subscription.reset();
  store.notifyStoreChanged();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace wf
