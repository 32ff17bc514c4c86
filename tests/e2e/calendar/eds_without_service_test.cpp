// A desktop without a calendar service: the meetings store has no
// calendars and the menu's access row says calendars are unavailable and
// how to add them; choosing the row looks again.
#include <gtest/gtest.h>

#include "app/meetings/calendars_unavailable_text.h"
#include "platform/base/diagnostics.h"
#include "tests/e2e/calendar/meetings_road.h"

namespace wf {
namespace {

TEST(MeetingsWithoutACalendarService, TheMenuSaysHowToAddCalendars) {
  DiagnosticCapture diagnostics;
  test::MeetingsRoad road;
  road.start();
  ASSERT_TRUE(road.pumpUntil([&] { return road.meetings->access() != CalendarAccess::notDetermined; }));
  EXPECT_EQ(road.meetings->access(), CalendarAccess::unavailable);
  EXPECT_TRUE(road.meetings->calendars().empty());
  EXPECT_TRUE(diagnostics.contains("No calendars: the calendar service is not there or lists none")) << testing::PrintToString(diagnostics.lines());

  const auto items = road.menu().items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].id, MeetingsSectionProvider::calendarAccessItemID);
  EXPECT_EQ(items[0].title, CalendarsUnavailableText::title);
  EXPECT_EQ(items[0].detail, CalendarsUnavailableText::help);
  EXPECT_EQ(items[0].action, SectionItem::Action::requestCalendarAccess());

  // Choosing the row asks again; still nothing there.
  road.scheduler.advance(1);
  int refreshes = 0;
  auto counting = road.meetings->observeAccess([&](const CalendarAccess&) { ++refreshes; });
  road.meetings->requestAccess();
  ASSERT_TRUE(road.pumpUntil([&] { return refreshes > 1; }));
  EXPECT_EQ(road.meetings->access(), CalendarAccess::unavailable);
}

}  // namespace
}  // namespace wf
