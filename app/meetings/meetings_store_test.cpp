#include "app/meetings/meetings_store.h"

#include <gtest/gtest.h>

#include "app/meetings/calendar_meeting_store.h"
#include "app/meetings/meeting_test_support.h"
#include "platform/fake/fake_calendar_store.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

using test::at;

TimeZone berlin() { return test::zone("Europe/Berlin"); }

struct MeetingsFixture {
  ManualScheduler scheduler{at(berlin(), 2025, 6, 12, 23, 30)};
  FakeCalendarStore calendars;
  InMemoryUserDefaults defaults;
  MeetingsSettings settings{defaults};
  CalendarMeetingStore adapter{{calendars, scheduler, [] { return berlin(); }}};
  std::unique_ptr<MeetingsStore> store = std::make_unique<MeetingsStore>(
      MeetingsStore::Services{adapter, settings, Calendar::gregorian(berlin()), scheduler});

  MeetingsFixture() {
    calendars.setAuthorization(CalendarAuthorization::fullAccess);
    calendars.addCalendar({"work", "Work", "Exchange"});
    calendars.addCalendar({"home", "Home", "iCloud"});
  }

  void add(std::string calendar, std::string uid, Date start) {
    CalendarEvent e;
    e.details.edit().externalIdentifier = std::move(uid);
    e.calendarIdentifier = std::move(calendar);
    e.details.edit().title = "Meeting";
    e.start = start;
    e.end = start.adding(1800);
    calendars.addEvent(e);
  }

  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& m : store->meetings()) out.push_back(m.dedupKeyText());
    return out;
  }
};

TEST(MeetingsStore, StartsEmptyAndAsksNothing) {
  MeetingsFixture f;
  EXPECT_EQ(f.store->access(), CalendarAccess::notDetermined);
  EXPECT_TRUE(f.store->calendars().empty());
  EXPECT_TRUE(f.store->meetings().empty());
  EXPECT_TRUE(f.store->notedKeys().empty());
  EXPECT_TRUE(f.calendars.eventQueries().empty());
}

TEST(MeetingsStore, FetchesFromTheStartOfTodayOverTheDaysAhead) {
  MeetingsFixture f;
  const auto now = f.scheduler.now();  // 23:30
  struct Case {
    int daysAhead;
    Date end;
  };
  for (auto c : {Case{0, at(berlin(), 2025, 6, 13)}, Case{1, at(berlin(), 2025, 6, 14)},
                 Case{7, at(berlin(), 2025, 6, 20)}}) {
    SCOPED_TRACE(c.daysAhead);
    f.settings.daysAhead.set(c.daysAhead);
    f.store->refresh(now);
    ASSERT_FALSE(f.calendars.eventQueries().empty());
    const auto query = f.calendars.eventQueries().back();
    EXPECT_EQ(query.start, at(berlin(), 2025, 6, 12));
    EXPECT_EQ(query.end, c.end);
  }
  EXPECT_EQ(f.store->access(), CalendarAccess::granted);
  EXPECT_EQ(f.store->calendars(),
            (std::vector<MeetingCalendar>{{"work", "Work", "Exchange"}, {"home", "Home", "iCloud"}}));
}

TEST(MeetingsStore, TheWindowCountsCalendarDaysAcrossADaylightSavingChange) {
  MeetingsFixture f;
  f.settings.daysAhead.set(2);
  f.store->refresh(at(berlin(), 2025, 10, 25, 8, 0));
  const auto query = f.calendars.eventQueries().back();
  EXPECT_EQ(query.start, at(berlin(), 2025, 10, 25));
  EXPECT_EQ(query.end, at(berlin(), 2025, 10, 28));
  EXPECT_EQ(query.end.timeIntervalSince(query.start), 73 * 3600);
}

TEST(MeetingsStore, ExcludedCalendarsAreNotFetched) {
  MeetingsFixture f;
  f.add("work", "w", at(berlin(), 2025, 6, 12, 9));
  f.add("home", "h", at(berlin(), 2025, 6, 12, 10));
  f.settings.excludedCalendarIDs.set({"home"});
  f.store->refresh(f.scheduler.now());
  EXPECT_EQ(f.keys(), std::vector<std::string>{"work::w::2025-06-12"});
  EXPECT_EQ(f.calendars.eventQueries().back().calendarIdentifiers, std::vector<std::string>{"work"});

  // Every calendar excluded: no meetings and no query.
  f.settings.excludedCalendarIDs.set({"home", "work"});
  const auto queries = f.calendars.eventQueries().size();
  f.store->refresh(f.scheduler.now());
  EXPECT_TRUE(f.store->meetings().empty());
  EXPECT_EQ(f.calendars.eventQueries().size(), queries);
  EXPECT_EQ(f.store->calendars().size(), 2u);
}

TEST(MeetingsStore, KeepsTheStoresOrder) {
  MeetingsFixture f;
  f.add("work", "late", at(berlin(), 2025, 6, 12, 15));
  f.add("home", "early", at(berlin(), 2025, 6, 12, 8));
  f.store->refresh(f.scheduler.now());
  EXPECT_EQ(f.keys(), (std::vector<std::string>{"work::late::2025-06-12", "home::early::2025-06-12"}));
}

TEST(MeetingsStore, WithoutAccessShowsNothingAndAlwaysPublishesTheAccess) {
  MeetingsFixture f;
  f.add("work", "w", at(berlin(), 2025, 6, 12, 9));
  f.store->refresh(f.scheduler.now());
  ASSERT_EQ(f.store->meetings().size(), 1u);

  std::vector<CalendarAccess> published;
  auto subscription = f.store->observeAccess([&](const CalendarAccess& a) { published.push_back(a); });
  f.calendars.setAuthorization(CalendarAuthorization::denied);
  f.store->refresh(f.scheduler.now());
  f.store->refresh(f.scheduler.now());
  EXPECT_TRUE(f.store->calendars().empty());
  EXPECT_TRUE(f.store->meetings().empty());

  // No calendar service at all (a desktop without one) shows nothing too.
  f.calendars.setAuthorization(CalendarAuthorization::fullAccess);
  f.store->refresh(f.scheduler.now());
  ASSERT_EQ(f.store->meetings().size(), 1u);
  f.calendars.setAuthorization(CalendarAuthorization::unavailable);
  f.store->refresh(f.scheduler.now());
  EXPECT_TRUE(f.store->calendars().empty());
  EXPECT_TRUE(f.store->meetings().empty());
  EXPECT_EQ(published, (std::vector<CalendarAccess>{CalendarAccess::granted, CalendarAccess::denied,
                                                    CalendarAccess::denied, CalendarAccess::granted,
                                                    CalendarAccess::unavailable}));
}

TEST(MeetingsStore, RequestingAccessRefreshesWithTheCurrentTimeOnceAnswered) {
  MeetingsFixture f;
  f.calendars.setAuthorization(CalendarAuthorization::notDetermined);
  f.add("work", "w", at(berlin(), 2025, 6, 12, 9));
  f.store->requestAccess();
  f.calendars.answerAccessRequests();
  EXPECT_TRUE(f.store->meetings().empty());
  f.scheduler.runUntilIdle();
  EXPECT_EQ(f.store->access(), CalendarAccess::granted);
  EXPECT_EQ(f.keys(), std::vector<std::string>{"work::w::2025-06-12"});
  EXPECT_EQ(f.calendars.eventQueries().back().start, at(berlin(), 2025, 6, 12));
}

TEST(MeetingsStore, AnAnswerAfterTheStoreHasGoneDoesNothing) {
  MeetingsFixture f;
  f.store->requestAccess();
  f.store.reset();
  f.calendars.answerAccessRequests();
  f.scheduler.runUntilIdle();
  EXPECT_TRUE(f.calendars.eventQueries().empty());
}

TEST(MeetingsStore, MeetingForKeyGivesTheFirstWithThatKey) {
  MeetingsFixture f;
  f.add("work", "same", at(berlin(), 2025, 6, 12, 9));
  f.add("work", "same", at(berlin(), 2025, 6, 12, 15));
  f.add("work", "cafe\u0301", at(berlin(), 2025, 6, 12, 16));
  f.store->refresh(f.scheduler.now());
  auto found = f.store->meetingForKey(dedupKeyOf("work", "same", "2025-06-12"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->start, at(berlin(), 2025, 6, 12, 9));
  EXPECT_FALSE(f.store->meetingForKey(dedupKeyOf("work", "other", "2025-06-12")));
  EXPECT_FALSE(f.store->meetingForKey("work::same::2025-06-12"));
  // A uid written with its accent composed names the same meeting.
  found = f.store->meetingForKey(dedupKeyOf("work", "caf\u00e9", "2025-06-12"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->start, at(berlin(), 2025, 6, 12, 16));
}

TEST(MeetingsStore, RefreshLeavesTheNotedKeysAlone) {
  MeetingsFixture f;
  int willChange = 0;
  auto subscription = f.store->onWillChange([&] { ++willChange; });
  f.store->setNotedKeys({"u\n2025-06-12"});
  f.store->refresh(f.scheduler.now());
  EXPECT_EQ(f.store->notedKeys(), std::set<std::string>{"u\n2025-06-12"});
  EXPECT_EQ(willChange, 4);
}

}  // namespace
}  // namespace wf
