#include "app/meetings/next_meeting.h"

#include <gtest/gtest.h>

#include "app/meetings/meeting_test_support.h"

namespace wf {
namespace {

using test::at;
using test::london;

const Date nowInLondon = at(london(), 2025, 6, 10, 9, 30);

Meeting meeting(std::string title, double startsIn, double lasts = 1800, bool allDay = false) {
  Meeting m;
  m.uid = title + "-uid";
  m.calendarID = "cal";
  m.title = std::move(title);
  m.start = nowInLondon.adding(startsIn);
  m.end = m.start.adding(lasts);
  m.isAllDay = allDay;
  m.date = "2025-06-10";
  m.dedupKey = dedupKeyOf(m.calendarID, *m.uid, m.date);
  return m;
}

TEST(NextUpcomingMeeting, PicksTheRightCandidate) {
  struct Case {
    const char* name;
    std::vector<Meeting> meetings;
    std::optional<std::string> expectedUid;
  };
  Meeting twin = meeting("Sync", 600);
  twin.uid = "second";
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"exactly an hour ahead", {meeting("Hour", 3600)}, "Hour-uid"},
      {"a second more than an hour", {meeting("Late", 3601)}, std::nullopt},
      {"running since yesterday", {meeting("Marathon", -19.5 * 3600, 2 * 86400)}, "Marathon-uid"},
      {"all-day never", {meeting("Holiday", -3600, 86400, true)}, std::nullopt},
      {"ended exactly now", {meeting("Done", -1800, 1800)}, std::nullopt},
      {"earliest start wins", {meeting("B", 1200), meeting("A", 600)}, "A-uid"},
      {"equal starts: smaller title", {meeting("Budget", 1800), meeting("Alpha", 1800)}, "Alpha-uid"},
      {"equal starts and titles: earlier in list", {meeting("Sync", 600), twin}, "Sync-uid"},
      {"running beats coming", {meeting("Soon", 300), meeting("Now", -300)}, "Now-uid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto next = nextUpcomingMeeting(c.meetings, nowInLondon);
    if (!c.expectedUid) {
      EXPECT_FALSE(next.has_value());
    } else {
      ASSERT_TRUE(next.has_value());
      EXPECT_EQ(next->uid, *c.expectedUid);
    }
  }
}

TEST(MeetingCountdown, RoundsMinutesUpAndSaysNowOnceStarted) {
  struct Case {
    double startsIn;
    const char* countdown;
    const char* status;
  };
  const Case cases[] = {
      {30, "in 1 min", "1m"},  {60, "in 1 min", "1m"},   {61, "in 2 min", "2m"},
      {720, "in 12 min", "12m"}, {0, "now", "now"},      {-10, "now", "now"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startsIn);
    Meeting m = meeting("M", c.startsIn);
    EXPECT_EQ(meetingCountdownLabel(m, nowInLondon), c.countdown);
    EXPECT_EQ(nextMeetingStatusText(true, {m}, nowInLondon), std::optional<std::string>(c.status));
  }
}

TEST(NextMeetingStatusText, NoneWhenOffOrNothingIsNext) {
  EXPECT_EQ(nextMeetingStatusText(false, {meeting("M", 600)}, nowInLondon), std::nullopt);
  EXPECT_EQ(nextMeetingStatusText(true, {}, nowInLondon), std::nullopt);
  EXPECT_EQ(nextMeetingStatusText(true, {meeting("Far", 7200)}, nowInLondon), std::nullopt);
}

}  // namespace
}  // namespace wf
