#include "app/menu/meetings_section_provider.h"

#include <gtest/gtest.h>

#include "app/meetings/meeting_test_support.h"
#include "app/menu/menu_test_support.h"
#include "platform/base/text.h"

namespace wf {
namespace {

using test::at;
using test::london;

// Tuesday 10 June 2025 in London.
Date tuesday(int hour, int minute = 0) { return at(london(), 2025, 6, 10, hour, minute); }

Meeting meeting(std::string title, Date start, Date end, bool allDay = false) {
  return test::menuMeeting(std::move(title), start, end, allDay);
}

MeetingsSectionProvider granted(std::vector<Meeting> meetings, Date now, std::set<std::string> noted = {}) {
  return MeetingsSectionProvider(CalendarAccess::granted, std::move(meetings), std::move(noted), now,
                                 Calendar::gregorian(london()));
}

std::vector<std::string> details(const MeetingsSectionProvider& provider) {
  std::vector<std::string> out;
  for (const auto& item : provider.items()) out.push_back(item.title + " | " + item.detail);
  return out;
}

TEST(MeetingsSectionProvider, AccessRowWhileAccessIsNotGranted) {
  const auto calendar = Calendar::gregorian(london());
  MeetingsSectionProvider undecided(CalendarAccess::notDetermined, {}, {}, tuesday(9), calendar);
  EXPECT_EQ(undecided.id(), "meetings");
  EXPECT_EQ(undecided.title(), "Meetings");
  EXPECT_EQ(undecided.items(),
            (std::vector<SectionItem>{{MeetingsSectionProvider::calendarAccessItemID, "Allow calendar access", "",
                                       "calendar", SectionItem::Action::requestCalendarAccess()}}));
  EXPECT_EQ(undecided.emptyTodayText(), std::nullopt);
  EXPECT_EQ(MeetingsSectionProvider::calendarAccessItemID.string(), "6D2C1E1A-0000-4000-8000-00000000CA1E");

  MeetingsSectionProvider denied(CalendarAccess::denied, {meeting("Hidden", tuesday(10), tuesday(11))}, {},
                                 tuesday(9), calendar);
  auto items = denied.items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].id, MeetingsSectionProvider::calendarAccessItemID);
  EXPECT_EQ(items[0].action,
            SectionItem::Action::openURL(std::string(MeetingsSectionProvider::calendarSettingsURL)));
  EXPECT_EQ(denied.emptyTodayText(), std::nullopt);

  // No calendar service: the row says so and how to add calendars, and
  // choosing it looks again.
  MeetingsSectionProvider unavailable(CalendarAccess::unavailable, {meeting("Hidden", tuesday(10), tuesday(11))},
                                      {}, tuesday(9), calendar);
  EXPECT_EQ(unavailable.items(),
            (std::vector<SectionItem>{{MeetingsSectionProvider::calendarAccessItemID, "Calendars unavailable",
                                       "Add your calendars in GNOME Calendar or Evolution. For a folder of .ics "
                                       "files, add each file in Evolution: Edit \u203A Accounts \u203A Add \u203A "
                                       "Calendar, type On This Computer, Use an existing iCalendar (ics) file.",
                                       "calendar", SectionItem::Action::requestCalendarAccess()}}));
  EXPECT_EQ(unavailable.emptyTodayText(), std::nullopt);
}

TEST(MeetingsSectionProvider, RowsAndTheEmptyTodayLine) {
  struct Case {
    const char* name;
    std::vector<Meeting> meetings;
    Date now;
    std::vector<std::string> rows;
    bool emptyToday;
  };
  const Date wednesday905 = at(london(), 2025, 6, 11, 9, 5);
  const Case cases[] = {
      {"no meetings", {}, tuesday(9), {}, true},
      {"only tomorrow's meeting, late on Tuesday",
       {meeting("Standup", wednesday905, wednesday905.adding(900))},
       tuesday(23),
       {"Standup | Wed 09:05"},
       true},
      {"started yesterday, ends tomorrow: today, and next",
       {meeting("Offsite", at(london(), 2025, 6, 9, 14, 0), at(london(), 2025, 6, 11, 12, 0))},
       tuesday(9, 30),
       {"Offsite | 14:00 · now"},
       false},
      {"equal starts: smaller title first and next",
       {meeting("Budget", tuesday(10), tuesday(11)), meeting("Alpha", tuesday(10), tuesday(10, 30))},
       tuesday(9, 30),
       {"Alpha | 10:00 · in 30 min", "Budget | 10:00"},
       false},
      {"timed before all-day on the same day",
       {meeting("Holiday", at(london(), 2025, 6, 10), at(london(), 2025, 6, 11), true),
        meeting("Review", tuesday(16), tuesday(17))},
       tuesday(9),
       {"Review | 16:00", "Holiday | All day"},
       false},
      {"later days by day, all-day in lower case",
       {meeting("Trip", at(london(), 2025, 6, 12), at(london(), 2025, 6, 13), true),
        meeting("Standup", wednesday905, wednesday905.adding(900)),
        meeting("Done", tuesday(8), tuesday(9))},
       tuesday(9),
       {"Standup | Wed 09:05", "Trip | Thu all day"},
       true},
      {"a meeting more than an hour away carries no countdown",
       {meeting("Later", tuesday(11, 1), tuesday(12))},
       tuesday(10),
       {"Later | 11:01"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto provider = granted(c.meetings, c.now);
    EXPECT_EQ(details(provider), c.rows);
    EXPECT_EQ(provider.emptyTodayText(),
              c.emptyToday ? std::optional<std::string>("No more meetings today") : std::nullopt);
  }
}

TEST(MeetingsSectionProvider, MeetingRowsOpenTheNoteAndMarkNotedMeetings) {
  Meeting sync = test::weeklySync();
  Meeting other = meeting("Other", sync.start.adding(3600), sync.start.adding(5400));
  other.date = sync.date;
  const Date now = sync.start.adding(-1200);
  auto provider = granted({sync, other}, now, {*sync.uid + "\n" + sync.date, other.dedupKey});
  auto items = provider.items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].title, "Weekly sync");
  EXPECT_EQ(items[0].detail, "14:05 · in 20 min");
  EXPECT_EQ(items[0].symbolName, "doc.text");
  EXPECT_EQ(items[0].action, SectionItem::Action::openMeeting(sync.dedupKey));
  // Worked out independently: the MD5 of "cal-1::" + the SHA-256 of
  // "abc-123@example.com" in hexadecimal + "::2025-06-12".
  EXPECT_EQ(sync.dedupKey, "cal-1::47fa07a88d30aeaeb2c2f0999af633a4dd371451ccf355171a81661a2c23fbb4::2025-06-12");
  EXPECT_EQ(items[0].id.string(), "73CDA689-B76B-1A6F-DBC8-E34155D2BE15");
  // The noted key is uid and date, not the dedup key.
  EXPECT_EQ(items[1].symbolName, std::nullopt);
}

// The rows of an invitation repeating every minute whose UID, SUMMARY and
// LOCATION are 200 KB each: each row holds what the menu's line shows of
// the title and a key of fixed size, and the series' note is looked up once
// per day, whatever the number of rows.
TEST(MeetingsSectionProvider, RowsOfASeriesWithLongTextsHoldWhatALineShows) {
  test::MinutelyInvitation invitation(test::LongField::all);
  invitation.makeMeetings();
  const MeetingsSectionProvider provider(CalendarAccess::granted, invitation.meetings, invitation.notedKeys(),
                                         invitation.start, Calendar::gregorian(london()));
  const auto items = provider.items();
  ASSERT_EQ(items.size(), 2016u);
  const std::string shownTitle = lineText(*invitation.details.title);
  ASSERT_LT(shownTitle.size(), linePrefixBytes);
  std::size_t heldBytes = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const SectionItem& item = items[i];
    ASSERT_TRUE(item.title == shownTitle) << i;
    const auto* opens = item.action.as<SectionItem::Action::OpenMeeting>();
    ASSERT_TRUE(opens);
    ASSERT_EQ(opens->dedupKey, invitation.meetings[i].dedupKey);
    // The first day has its note, the second none.
    ASSERT_EQ(item.symbolName.has_value(), i < 1440) << i;
    heldBytes += item.title.size() + item.detail.size() + opens->dedupKey.size();
  }
  EXPECT_LE(heldBytes, items.size() * (shownTitle.size() + 128));
}

TEST(MeetingsSectionProvider, RowIdsSurviveARefreshOfTheMeetings) {
  Meeting sync = test::weeklySync();
  auto before = granted({sync}, sync.start.adding(-7200)).items();
  Meeting refreshed = sync;
  refreshed.title = "Weekly sync (moved)";
  refreshed.start = sync.start.adding(600);
  auto after = granted({refreshed}, sync.start.adding(-3000)).items();
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(before[0].id, after[0].id);
}

TEST(MeetingsSectionProvider, ListedMeetingsKeepTheStoreOrderWhenAllKeysAreEqual) {
  Meeting first = meeting("Same", tuesday(10), tuesday(11));
  Meeting second = first;
  second.uid = "second";
  second.dedupKey = "cal::second::2025-06-10";
  const auto provider = granted({first, second}, tuesday(9));
  const auto listed = provider.listedMeetings();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]->uid, first.uid);
  EXPECT_EQ(listed[1]->uid, "second");
}

}  // namespace
}  // namespace wf
