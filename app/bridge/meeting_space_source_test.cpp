#include "app/bridge/meeting_space_source.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_test_support.h"
#include "platform/base/crypto.h"
#include "platform/base/text.h"
#include "platform/base/work_meter.h"

namespace wf {
namespace {

const TimeZone berlin = *TimeZone::named("Europe/Berlin");

// 2025-03-14 09:30:59.9 in Berlin (08:30:59.9 UTC), an hour long.
Meeting meeting(std::string uid = "event-1@example.com") {
  Meeting m;
  m.uid = std::move(uid);
  m.title = "Design \"review\"";
  m.start = Date::fromUnix(1741941059.9);
  m.end = Date::fromUnix(1741944659.9);
  m.location = "Room 4/B";
  m.attendees = std::vector<std::string>{"Ada Lovelace", "Grace \u201cAmazing\u201d Hopper"};
  m.date = "2025-03-14";
  m.calendarID = "work";
  return m;
}

TEST(MeetingSpaceTest, AMeetingIsNamedByDateUidHashAndLocalStartMinute) {
  const std::string hash = sha256Hex("event-1@example.com").substr(0, 8);
  EXPECT_EQ(MeetingSpace::fileName(meeting(), berlin), "2025-03-14-" + hash + "-0930.md");
  EXPECT_EQ(MeetingSpace::fileName(meeting(), TimeZone::utc()), "2025-03-14-" + hash + "-0830.md");
}

TEST(MeetingSpaceTest, TheFileIsOnlyAFrontMatterWithAttendeesWhenShown) {
  const std::string withoutAttendees =
      "---\ntitle: \"Design \\\"review\\\"\"\nstart_utc: 2025-03-14T08:30:59Z\nend_utc: 2025-03-14T09:30:59Z\n"
      "location: \"Room 4/B\"\n---\n";
  EXPECT_EQ(MeetingSpace::markdown(meeting(), false), withoutAttendees);

  const std::string withAttendees =
      "---\ntitle: \"Design \\\"review\\\"\"\nstart_utc: 2025-03-14T08:30:59Z\nend_utc: 2025-03-14T09:30:59Z\n"
      "location: \"Room 4/B\"\nattendees: [\"Ada Lovelace\", \"Grace \u201cAmazing\u201d Hopper\"]\n---\n";
  EXPECT_EQ(MeetingSpace::markdown(meeting(), true), withAttendees);

  Meeting empty = meeting();
  empty.location = "";
  empty.attendees = {};
  std::string text = MeetingSpace::markdown(empty, true);
  EXPECT_NE(text.find("\nlocation: \"\"\nattendees: []\n---\n"), std::string::npos);
}

TEST(MeetingSpaceTest, OfMeetingsWithTheSameNameTheFirstIsKept) {
  Meeting first = meeting();
  Meeting secondCalendar = meeting();
  secondCalendar.calendarID = "home";
  secondCalendar.title = "Seen twice";
  Meeting other = meeting("event-2@example.com");
  other.title = "Other";

  EXPECT_EQ(MeetingSpace::items({first, secondCalendar, other}, berlin),
            (std::vector<MCPItem>{{MeetingSpace::fileName(first, berlin), "Design \"review\""},
                                  {MeetingSpace::fileName(other, berlin), "Other"}}));
}

// 20,000 meetings, a fifth of them seen again (the same event in another
// calendar, or listed twice): the names are those the first-wins rule gave
// when each name was compared with every name before it, in the same order,
// and making them looks each name up once.
TEST(MeetingSpaceTest, TheNamesOf20000MeetingsAreTheFirstOfEachNameInOrder) {
  std::vector<Meeting> meetings;
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 20000; ++i) {
    if (i % 5 == 4) {
      Meeting again = meetings[(next() >> 8) % meetings.size()];
      again.calendarID = "home";
      meetings.push_back(std::move(again));
      continue;
    }
    Meeting m = meeting("event-" + std::to_string(next() % 9000) + "@example.com");
    m.start = m.start.adding(60.0 * (next() % 3000));
    m.date = formatMeetingDate(m.start, "YYYY-MM-DD", berlin);
    meetings.push_back(std::move(m));
  }
  // The rule as it was written first: each name against all kept before it
  // (their hashes compared first, so the 200 million comparisons stay quick
  // under a sanitizer).
  std::vector<std::pair<std::string, const Meeting*>> expected;
  std::vector<std::size_t> keptHashes;
  for (const Meeting& m : meetings) {
    std::string name = MeetingSpace::fileName(m, berlin);
    const std::size_t hash = std::hash<std::string>{}(name);
    bool taken = false;
    for (auto at = std::find(keptHashes.begin(), keptHashes.end(), hash); !taken && at != keptHashes.end();
         at = std::find(at + 1, keptHashes.end(), hash)) {
      taken = expected[static_cast<std::size_t>(at - keptHashes.begin())].first == name;
    }
    if (!taken) {
      expected.emplace_back(std::move(name), &m);
      keptHashes.push_back(hash);
    }
  }
  ASSERT_LT(expected.size(), 17000u);

  WorkMeter meter;
  const auto files = MeetingSpace::files(meetings, berlin);
  ASSERT_EQ(files.size(), expected.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    ASSERT_EQ(files[i].name, expected[i].first) << i;
    ASSERT_EQ(files[i].meeting, expected[i].second) << i;
  }
  // A look-up per name, and each distinct uid text hashed once.
  EXPECT_LE(meter.steps(), 20000u * 32);
}

// An invitation repeating every minute whose UID, SUMMARY and LOCATION are
// 200 KB each: the listing hashes the series' uid once and holds of each
// title what one line shows; a file read still gives the whole title.
TEST(MeetingSpaceTest, ASeriesWithLongTextsIsListedWithoutAReadOfEachOccurrence) {
  test::MinutelyInvitation invitation(test::LongField::all);
  invitation.makeMeetings();
  const std::string& uid = *invitation.details.externalIdentifier;
  const std::string& title = *invitation.details.title;

  WorkMeter meter;
  const auto items = MeetingSpace::items(invitation.meetings, berlin);
  EXPECT_LE(meter.steps(), uid.size() + 2016u * 2);
  ASSERT_EQ(items.size(), 2016u);
  const std::string hash = sha256Hex(uid).substr(0, 8);
  EXPECT_EQ(items[0].name, "2025-06-12-" + hash + "-0100.md");
  const std::string shownTitle = lineText(title);
  for (const MCPItem& item : items) ASSERT_TRUE(item.title == shownTitle);

  const auto read = MeetingSpace::read(invitation.meetings, berlin, items[0].name, [] { return false; });
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes(), MeetingSpace::markdown(invitation.meetings[0], false));
  EXPECT_NE(read->bytes().find(title), std::string::npos);
}

TEST(MeetingSpaceTest, TheAttendeesSwitchIsAskedOnlyWhenAFileIsRead) {
  int asked = 0;
  bool shown = false;
  std::vector<Meeting> meetings = {meeting()};
  MCPSpaceSource source = MeetingSpace::source(
      [&] { return meetings; },
      [&] {
        ++asked;
        return shown;
      },
      [] { return berlin; });
  EXPECT_FALSE(source.canCreate());
  const std::string name = MeetingSpace::fileName(meeting(), berlin);

  EXPECT_EQ(source.items().value().size(), 1u);
  EXPECT_EQ(source.read("2025-03-14-00000000-0930.md").value(), std::nullopt);
  EXPECT_EQ(asked, 0);

  EXPECT_EQ(source.read(name).value(), MCPFileRead::content(MeetingSpace::markdown(meeting(), false)));
  shown = true;
  EXPECT_EQ(source.read(name).value(), MCPFileRead::content(MeetingSpace::markdown(meeting(), true)));
  EXPECT_EQ(asked, 2);

  meetings.clear();
  EXPECT_EQ(source.read(name).value(), std::nullopt);
}

}  // namespace
}  // namespace wf
