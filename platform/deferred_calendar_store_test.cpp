#include "platform/deferred_calendar_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/diagnostics.h"
#include "platform/fake/fake_background_queues.h"
#include "platform/fake/fake_calendar_store.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

using MadeStore = std::expected<std::unique_ptr<CalendarStore>, PluginModuleError>;

// A deferred store over a fake with one calendar and one event, counting
// how often the fake was prepared and made.
struct DeferredCalendarFixture {
  ManualScheduler scheduler;
  FakeBackgroundQueues background;
  FakeCalendarStore* fake = nullptr;
  int prepared = 0;
  int makes = 0;
  int notices = 0;
  std::unique_ptr<DeferredCalendarStore> store = std::make_unique<DeferredCalendarStore>(
      scheduler, background, [this] { ++prepared; },
      [this]() -> MadeStore {
    ++makes;
    auto made = std::make_unique<FakeCalendarStore>();
    made->setAuthorization(CalendarAuthorization::fullAccess);
    made->addCalendar({"work", "Work", "Office"});
    CalendarEvent standUp;
    standUp.calendarIdentifier = "work";
    standUp.details.edit().title = "Stand-up";
    standUp.start = Date{1000};
    standUp.end = Date{1900};
    made->addEvent(standUp);
    fake = made.get();
    return made;
  });
  Subscription notices_ = store->onStoreChanged([this] { ++notices; });

  // The loop turns, the pool prepares, then the main queue makes.
  void runEverything() {
    scheduler.runUntilIdle();
    background.global(QualityOfService::utility).drain();
    scheduler.runUntilIdle();
  }
};

TEST(DeferredCalendarStore, AnswersAsAStoreThatHasNotLookedUntilPreparedThenFromTheStoreItMade) {
  DeferredCalendarFixture f;
  f.scheduler.runUntilIdle();
  EXPECT_EQ(f.prepared, 0) << "prepared on the pool, not on the main thread";
  EXPECT_EQ(f.makes, 0);
  EXPECT_EQ(f.store->authorizationStatus(), CalendarAuthorization::notDetermined);
  EXPECT_TRUE(f.store->calendars().empty());
  EXPECT_FALSE(f.store->calendar("work").has_value());
  EXPECT_TRUE(f.store->events(Date{0}, Date{5000}, {"work"}).empty());

  f.background.global(QualityOfService::utility).drain();
  EXPECT_EQ(f.prepared, 1);
  EXPECT_EQ(f.makes, 0) << "made on the main thread";
  f.scheduler.runUntilIdle();
  EXPECT_EQ(f.makes, 1);
  EXPECT_EQ(f.notices, 1) << "observers learn that the store now answers";
  EXPECT_EQ(f.store->authorizationStatus(), CalendarAuthorization::fullAccess);
  EXPECT_EQ(f.store->calendars(), f.fake->calendars());
  EXPECT_EQ(f.store->calendar("work"), f.fake->calendar("work"));
  ASSERT_EQ(f.store->events(Date{0}, Date{5000}, {"work"}).size(), 1u);

  f.fake->notifyStoreChanged();
  EXPECT_EQ(f.notices, 2);
  EXPECT_EQ(f.makes, 1);
}

TEST(DeferredCalendarStore, AskingForAccessBeforeTheStoreIsMadeMakesItAtOnce) {
  DeferredCalendarFixture f;
  std::optional<bool> granted;
  f.store->requestFullAccess([&granted](bool answer) { granted = answer; });
  EXPECT_EQ(f.makes, 1);
  ASSERT_EQ(f.fake->pendingAccessRequests(), 1u);
  f.fake->answerAccessRequests();
  EXPECT_EQ(granted, true);

  f.runEverything();
  EXPECT_EQ(f.makes, 1);
}

TEST(DeferredCalendarStore, WithoutItsStoreCalendarsAreUnavailable) {
  DiagnosticCapture diagnostics;
  ManualScheduler scheduler;
  FakeBackgroundQueues background;
  DeferredCalendarStore store(scheduler, background, nullptr, []() -> MadeStore {
    return std::unexpected(PluginModuleError{"wrenfold-calendar.so: cannot open shared object file"});
  });
  int notices = 0;
  Subscription subscription = store.onStoreChanged([&notices] { ++notices; });
  scheduler.runUntilIdle();
  background.global(QualityOfService::utility).drain();
  scheduler.runUntilIdle();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(store.authorizationStatus(), CalendarAuthorization::unavailable);
  EXPECT_TRUE(store.calendars().empty());
  std::optional<bool> granted;
  store.requestFullAccess([&granted](bool answer) { granted = answer; });
  EXPECT_EQ(granted, false);
  EXPECT_EQ(diagnostics.lines(), std::vector<std::string>{
                                     "[Wrenfold] Calendars cannot be used: wrenfold-calendar.so: cannot open shared "
                                     "object file"});
}

TEST(DeferredCalendarStore, GoneBeforeItsStoreIsMadeMakesNothing) {
  DeferredCalendarFixture f;
  f.notices_.reset();
  f.store.reset();
  f.runEverything();
  EXPECT_EQ(f.makes, 0);
}

}  // namespace
}  // namespace wf
